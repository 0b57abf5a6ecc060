#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "merge_scalar.h"
#include "vector_kernels.h"

// The merge kernels of the merge sort, in one table that the run-time choice, the tests, the
// fuzzer and the benchmark all read. Each kernel merges two sorted runs, read from a merge's two
// heap blocks, into the array: the result is the front-to-back merge's, element for element. None
// reads outside its two runs, none writes outside its output, and none takes memory of its own.

namespace tris::detail {

using MergeFunction = void (*)(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                               std::size_t n2, std::int64_t* out);

struct MergeKernel {
  std::string_view name;
  MergeFunction merge;
  bool (*built)() noexcept;                                      // whether this build of the library holds it
  bool (*runsWith)(const ProcessorFeatures& features) noexcept;  // whether a processor with them runs it
};

// Every kernel, the one that long merges prefer first. The scalar kernel, last, serves every
// length, every processor and every build.
inline constexpr std::array<MergeKernel, 3> kMergeKernels = {{
    {"avx512", mergeAvx512, avx512KernelBuilt,
     [](const ProcessorFeatures& features) noexcept { return features.avx512f; }},
    {"avx2", mergeAvx2, avx2KernelBuilt,
     [](const ProcessorFeatures& features) noexcept { return features.avx2; }},
    {"scalar", mergeScalar, []() noexcept { return true; },
     [](const ProcessorFeatures&) noexcept { return true; }},
}};

inline constexpr const MergeKernel& kScalarKernel = kMergeKernels.back();

// The kernel that long merges take on a processor with the given features: the first of the
// table that is built in and runs there.
inline const MergeKernel& preferredKernel(const ProcessorFeatures& features) noexcept {
  for (const MergeKernel& kernel : kMergeKernels) {
    if (kernel.built() && kernel.runsWith(features)) {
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

// Whether the kernel is built in and runs on this processor.
inline bool runsHere(const MergeKernel& kernel) noexcept {
  return kernel.built() && kernel.runsWith(thisProcessor());
}

// Merges of at least this many elements in all go to the best kernel that runs here. Shorter
// ones are those of the sort's short ranges, which it merges with code of its own; the merge
// sort holds the two bounds together.
inline constexpr std::size_t kVectorMergeThreshold = 17;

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
