#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the merge sort must do, worked out independently of it: the trace it writes and the runs
// of its merges, in order.

// The merge of the runs [first, first + left) and [first + left, first + left + right).
struct MergeRuns {
  std::size_t first;
  std::size_t left;
  std::size_t right;
  bool operator==(const MergeRuns&) const = default;
};

// Returns the trace of sorting the range [first, size), without the closing "Tri fusion".
std::string expectedRangeTrace(std::size_t first, std::size_t size);

// Returns the whole trace of sorting n elements.
std::string expectedSortTrace(std::size_t n);

// Returns the runs of every merge of sorting n elements, in the order the merges happen.
std::vector<MergeRuns> expectedMerges(std::size_t n);

// Returns the element counts of the heap requests of sorting n elements, in order: each merge's left
// block, then its right one.
std::vector<std::size_t> expectedRequests(std::size_t n);

// Returns the part of a trace before the "Malloc" line of its merge number `merge`, counted from 1: what
// is written when that merge cannot have its blocks.
std::string traceBeforeMerge(const std::string& trace, std::size_t merge);
