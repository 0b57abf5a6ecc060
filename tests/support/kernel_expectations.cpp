/*
 * Ties kernel names to processor needs, and turns the compiler's CPU report into feature flags
 * from which the expected kernel for long merges is picked, widest first.
 */
#include "kernel_expectations.h"

#include "cpu_features.h"

using tris::detail::ProcessorFeatures;

const char* whatKernelNeeds(std::string_view kernel) {
  if (kernel == "avx512") {
    return "AVX-512F, with the mask and ZMM registers saved by the system";
  }
  if (kernel == "avx2") {
    return "AVX2, with the YMM registers saved by the system";
  }
  return kernel == "scalar" ? "nothing" : "what this processor lacks";
}

ProcessorFeatures featuresByTheCompiler() {
  const VectorReport report = readVectorReport();
  ProcessorFeatures features;
  features.avx2 = kVectorKernelsBuilt && report.avx2Usable;
  features.avx512f = kVectorKernelsBuilt && report.avx512fUsable;
  return features;
}

std::string_view expectedLongMergeKernel(const ProcessorFeatures& features) {
  // The feature flag alone is not enough: without the AVX-512 kernel in the build, the choice
  // falls through to the avx2 flag.
  if (features.avx512f && kAvx512KernelBuilt) {
    return "avx512";
  }
  return features.avx2 ? "avx2" : "scalar";
}
