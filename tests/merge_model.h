#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the merge sort must do, worked out independently of it: the trace it writes and the run
// lengths of its merges, in order.

struct MergeRuns {
  std::size_t left;
  std::size_t right;
  bool operator==(const MergeRuns&) const = default;
};

// The trace of sorting the range [first, size), without the closing "Tri fusion".
std::string expectedRangeTrace(std::size_t first, std::size_t size);

// The whole trace of sorting n elements.
std::string expectedSortTrace(std::size_t n);

// The run lengths of every merge of sorting n elements, in the order the merges happen.
std::vector<MergeRuns> expectedMerges(std::size_t n);
