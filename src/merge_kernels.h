#pragma once

#include <cstddef>
#include <cstdint>

#include "merge_avx2.h"
#include "merge_scalar.h"

// The merge kernels of the merge sort. Each merges two sorted runs, read from a merge's two heap
// blocks, into the array: the result is the front-to-back merge's, element for element. None
// reads outside its two runs, none writes outside its output, and none takes memory of its own.
//
// The scalar kernel serves every length, every processor and every build; mergeRuns chooses the
// vector kernel at run time for long merges on a processor that has AVX2.

namespace tris::detail {

// Merges of at least this many elements in all go to the vector kernel where it is available.
// Shorter ones are those of the sort's short ranges, which it merges with code of its own; the
// merge sort holds the two bounds together.
inline constexpr std::size_t kVectorMergeThreshold = 17;

enum class MergeKernel { Scalar, Vector };

// The kernel that merges n elements in all: the vector one for long merges where it runs.
inline MergeKernel kernelFor(std::size_t n) noexcept {
  return n >= kVectorMergeThreshold && vectorMergeAvailable() ? MergeKernel::Vector : MergeKernel::Scalar;
}

// The merge that the sort uses, by the kernel that kernelFor chooses; returns that kernel.
inline MergeKernel mergeRuns(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                             std::size_t n2, std::int64_t* out) {
  const MergeKernel kernel = kernelFor(n1 + n2);
  if (kernel == MergeKernel::Vector) {
    mergeVector(left, n1, right, n2, out);
  } else {
    mergeScalar(left, n1, right, n2, out);
  }
  return kernel;
}

}  // namespace tris::detail
