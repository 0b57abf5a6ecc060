#pragma once

// The bounds at which the merge sort's ways of working change, which the sort, the choice of
// merge kernel and the vector kernels' networks must agree on.

#include <cstddef>

namespace tris::detail {

// The length of the left half of a range of `length` elements. A range is split at its middle,
// and an odd range gives the right half the extra element. The recursion, its compile-time form
// for short ranges and the trace worked out at compile time all split by this rule.
constexpr std::size_t leftHalfLength(std::size_t length) { return length / 2; }

// Ranges of at most this many elements the merge sort sorts by code of its own, unrolled for each
// length, which merges their runs itself; a longer range is split at its middle and its halves
// merged by a kernel. The unrolled code and the compile-time trace grow with every length below
// the bound, and the vector networks merge the runs of the shortest longer ranges whole.
inline constexpr std::size_t kShortRange = 16;

// The merges of a range longer than a short range hold at least this many elements in all. Such
// merges, and only they, go to the best kernel that runs here: shorter ones are a short range's.
inline constexpr std::size_t kLongMergeFrom = kShortRange + 1;

}  // namespace tris::detail
