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

// From this many elements in all, a vector kernel whose steps take one register merges in four
// chains, each half of the output from both of its ends; steps of two registers do so from
// kFourWideChainsFrom. Below, the split search and the set-up of two more chains cost more than
// they bring.
inline constexpr std::size_t kFourChainsFrom = 128;
inline constexpr std::size_t kFourWideChainsFrom = 640;

// From this many elements in all, the four chains all run from the front. Such merges outgrow the
// caches, and there a chain that reads and writes downwards is slower than one that goes upwards;
// the two more split searches then cost little.
inline constexpr std::size_t kFrontsOnlyFrom = std::size_t{1} << 19;

}  // namespace tris::detail
