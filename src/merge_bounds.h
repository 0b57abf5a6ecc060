#pragma once

// The bounds at which the merge sort's ways of working change: those that the sort, the choice of
// merge kernel and the vector kernels' networks must agree on, and each kernel's own. The counted
// workloads (bench/workloads.cpp) are derived from all of them.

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

// From this many elements in all, the scalar kernel splits a merge in two. Below, one two-ended
// merge beats two: the split search and the second merge's set-up cost more than its two extra
// chains bring.
inline constexpr std::size_t kSplitFrom = 64;

// From this many elements in all, a vector kernel merges runs too long for its networks from both
// ends, in two chains: below, the second chain's set-up costs more than it brings.
inline constexpr std::size_t kBothEndsFrom = 96;

// From this many elements in all, a vector kernel whose steps take two registers merges in three
// parts side by side, whose split searches then cost little. More chains than three cost more
// than they bring: their held registers and pointers no longer fit in the registers.
inline constexpr std::size_t kThreePartsFrom = 2048;

// From this many elements in all, a vector kernel whose steps take one register merges in two
// parts side by side, each from both ends: four chains, which such steps leave the registers for.
// Below, the split search and the second part's set-up cost more than the two extra chains bring.
inline constexpr std::size_t kTwoPartsFromBothEndsFrom = 256;

}  // namespace tris::detail
