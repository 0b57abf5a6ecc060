#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler.h"
#include "kernel_entries.h"
#include "kernel_features.h"
#include "kernel_scalar.h"
#include "sort_bounds.h"

// The merge kernels of the merge sort, in one table that the run-time choice, the tests, the
// fuzzer and the benchmark all read. Each kernel merges two sorted runs, read from a merge's two
// heap blocks, into the array: the result is the front-to-back merge's, element for element. None
// reads outside its two runs, none writes outside its output, and none takes memory of its own.
// The table holds the kernels that this build holds, and no other.

namespace tris::detail {

struct MergeKernel {
  std::string_view name;
  MergeFunction merge;
  bool (*runsWith)(const ProcessorFeatures& features) noexcept;  // whether a processor with them runs it
};

// Every kernel of this build, the one that long merges prefer first. The scalar kernel, last,
// serves every length, every processor and every build.
inline constexpr std::array kMergeKernels = {
#if TRIS_X86_VECTOR_KERNELS
    MergeKernel{"avx512", avx512::merge,
                [](const ProcessorFeatures& features) noexcept { return features.avx512f; }},
    MergeKernel{"avx2", avx2::merge,
                [](const ProcessorFeatures& features) noexcept { return features.avx2; }},
#endif
    MergeKernel{"scalar", mergeScalar, [](const ProcessorFeatures& /*features*/) noexcept { return true; }},
};

inline constexpr const MergeKernel& kScalarKernel = kMergeKernels.back();

// The kernel that long merges take on a processor with the given features: the first of the
// table that runs there.
inline const MergeKernel& preferredKernel(const ProcessorFeatures& features) noexcept {
  for (const MergeKernel& kernel : kMergeKernels) {
    if (kernel.runsWith(features)) {
      return kernel;
    }
  }
  return kScalarKernel;
}

// What this processor and its system offer the kernels, read once, on first use; then the same
// for the life of the process (a static initialized once, by whichever thread comes first).
inline const ProcessorFeatures& thisProcessor() noexcept {
  static const ProcessorFeatures features = featuresOf(readCpuidReport());
  return features;
}

// Whether the kernel runs on this processor.
inline bool runsHere(const MergeKernel& kernel) noexcept { return kernel.runsWith(thisProcessor()); }

// The kernel that merges n elements in all: for long merges the one this processor prefers,
// chosen once, for the others the scalar one.
inline const MergeKernel& kernelFor(std::size_t n) noexcept {
  if (n >= kVectorMergeThreshold) {
    static const MergeKernel& longMerges = preferredKernel(thisProcessor());
    return longMerges;
  }
  return kScalarKernel;
}

// The merge that the sort uses, by the kernel that kernelFor chooses; returns the kernel that ran.
inline const MergeKernel& mergeRuns(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                    std::size_t n2, std::int64_t* out) {
  const MergeKernel& kernel = kernelFor(n1 + n2);
  kernel.merge(left, n1, right, n2, out);
  return kernel;
}

}  // namespace tris::detail
