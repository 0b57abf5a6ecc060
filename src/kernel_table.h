#pragma once

// The table of the merge sort's merge kernels. The run-time choice, the tests, the fuzzer and the
// benchmark all read it. Each kernel merges two sorted runs, which it reads from a merge's two
// heap blocks, into the array, and gives the front-to-back merge's result element for element.
// No kernel reads outside its two runs, writes outside its output or takes memory of its own.
// The table lists exactly the kernels that this build holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "build_switches.h"
#include "kernel_entries.h"
#include "kernel_features.h"
#include "kernel_scalar.h"
#include "merge_bounds.h"

namespace tris::detail {

struct MergeKernel {
  std::string_view name;
  MergeFunction merge;
  bool (*runsWith)(const ProcessorFeatures& features) noexcept;  // true where the features suffice
};

// Every kernel of this build, in the order that long merges prefer them. The scalar kernel comes
// last: it serves every length, every processor and every build.
inline constexpr std::array kMergeKernels = {
#if TRIS_X86_AVX512_KERNEL
    MergeKernel{"avx512", avx512::merge,
                [](const ProcessorFeatures& features) noexcept { return features.avx512f; }},
#endif
#if TRIS_X86_VECTOR_KERNELS
    MergeKernel{"avx2", avx2::merge,
                [](const ProcessorFeatures& features) noexcept { return features.avx2; }},
#endif
    MergeKernel{"scalar", mergeScalar, [](const ProcessorFeatures& /*features*/) noexcept { return true; }},
};

inline constexpr const MergeKernel& kScalarKernel = kMergeKernels.back();

// Returns the kernel that long merges take on a processor with these features: the first kernel
// of the table that runs there.
inline const MergeKernel& preferredKernel(const ProcessorFeatures& features) noexcept {
  for (const MergeKernel& kernel : kMergeKernels) {
    if (kernel.runsWith(features)) {
      return kernel;
    }
  }
  return kScalarKernel;
}

// Returns what this processor and its system offer the kernels. The first call reads it, from
// whichever thread comes first, and every later call returns the same.
inline const ProcessorFeatures& thisProcessor() noexcept {
  static const ProcessorFeatures features = featuresOf(readCpuidReport());
  return features;
}

inline bool runsHere(const MergeKernel& kernel) noexcept { return kernel.runsWith(thisProcessor()); }

// Returns the kernel that merges n elements in all. Long merges take the kernel that this
// processor prefers, chosen once; shorter ones take the scalar kernel.
inline const MergeKernel& kernelFor(std::size_t n) noexcept {
  if (n >= kLongMergeFrom) {
    static const MergeKernel& longMerges = preferredKernel(thisProcessor());
    return longMerges;
  }
  return kScalarKernel;
}

// Merges as the sort does, by the kernel that kernelFor chooses, and returns that kernel.
inline const MergeKernel& mergeRuns(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                    std::size_t n2, std::int64_t* out) {
  const MergeKernel& kernel = kernelFor(n1 + n2);
  kernel.merge(left, n1, right, n2, out);
  return kernel;
}

}  // namespace tris::detail
