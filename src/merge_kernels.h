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
  bool (*built)() noexcept;     // whether this build of the library holds it
  bool (*runsHere)() noexcept;  // whether it is built in and this processor and its system run it
};

namespace kernel_table {
inline bool always() noexcept { return true; }
}  // namespace kernel_table

// Every kernel, the one that long merges prefer first. The scalar kernel, last, serves every
// length, every processor and every build.
inline constexpr std::array<MergeKernel, 3> kMergeKernels = {{
    {"avx512", mergeAvx512, avx512KernelBuilt, avx512KernelRuns},
    {"avx2", mergeAvx2, avx2KernelBuilt, avx2KernelRuns},
    {"scalar", mergeScalar, kernel_table::always, kernel_table::always},
}};

inline constexpr const MergeKernel& kScalarKernel = kMergeKernels.back();

// Merges of at least this many elements in all go to the best kernel that runs here. Shorter
// ones are those of the sort's short ranges, which it merges with code of its own; the merge
// sort holds the two bounds together.
inline constexpr std::size_t kVectorMergeThreshold = 17;

// The kernel that merges n elements in all: for long merges the first of the table that runs
// here, for the others the scalar one.
inline const MergeKernel& kernelFor(std::size_t n) noexcept {
  if (n >= kVectorMergeThreshold) {
    for (const MergeKernel& kernel : kMergeKernels) {
      if (kernel.runsHere()) {
        return kernel;
      }
    }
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
