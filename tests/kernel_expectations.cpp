/*
 * Works out which merge kernel a long merge should take, from a requirements table kept apart from
 * the library's. Features are checked against the requirements in order of preference, and each
 * kernel is then looked up by name in the library's table. The name is the only link between the
 * two tables, so the spellings must match.
 */
#include "kernel_expectations.h"

#include <algorithm>
#include <iterator>

#include "cpu_features.h"

using tris::detail::kMergeKernels;
using tris::detail::kScalarKernel;
using tris::detail::MergeKernel;
using tris::detail::ProcessorFeatures;

namespace {

// What a processor must offer each kernel of the library's table, the kernel that long merges
// should prefer first: the tests' own expectation, which the library's choice is held to.
const Requirement kRequirements[] = {
    {"avx512", [](const ProcessorFeatures& features) { return features.avx512f; },
     "AVX-512F, with the mask and ZMM registers saved by the system"},
    {"avx2", [](const ProcessorFeatures& features) { return features.avx2; },
     "AVX2, with the YMM registers saved by the system"},
    {"scalar", [](const ProcessorFeatures& /*features*/) { return true; }, "nothing"},
};

const MergeKernel* libraryKernel(std::string_view name) {
  const auto found = std::find_if(kMergeKernels.begin(), kMergeKernels.end(),
                                  [&](const MergeKernel& kernel) { return kernel.name == name; });
  // Null means that the library's table has no kernel of that name.
  return found == kMergeKernels.end() ? nullptr : &*found;
}

}  // namespace

const Requirement* requirementOf(std::string_view kernel) {
  const auto found =
      std::find_if(std::begin(kRequirements), std::end(kRequirements),
                   [&](const Requirement& requirement) { return requirement.kernel == kernel; });
  return found == std::end(kRequirements) ? nullptr : found;
}

ProcessorFeatures featuresByTheCompiler() {
  const VectorReport report = readVectorReport();
  ProcessorFeatures features;
  // Without built vector kernels both flags are false, whatever the processor offers.
  features.avx2 = kVectorKernelsBuilt && report.avx2Usable;
  features.avx512f = kVectorKernelsBuilt && report.avx512fUsable;
  return features;
}

const MergeKernel& expectedLongMergeKernel(const ProcessorFeatures& features) {
  for (const Requirement& requirement : kRequirements) {
    const MergeKernel* const kernel = libraryKernel(requirement.kernel);
    // With both features met but no "avx512" in the library's table, the loop moves on and returns
    // "avx2".
    if (kernel != nullptr && requirement.met(features)) {
      return *kernel;
    }
  }
  // Reached only if the library's table lacks "scalar", whose requirement is always met.
  return kScalarKernel;
}
