#include "merge_model.h"

#include "expected_trace_lines.h"

namespace {

// Walks the recursion: a range of two or more elements splits at the midpoint of its bounds,
// both halves are sorted, then merged; every range reports when it is done. No sum of the bounds
// is formed, so that none wraps.
template <typename OnMerge, typename OnRangeDone>
void walk(std::size_t first, std::size_t size, OnMerge& onMerge, OnRangeDone& onRangeDone) {
  if (first < size && size - first >= 2) {
    const std::size_t middle = first + (size - first) / 2;
    walk(first, middle, onMerge, onRangeDone);
    walk(middle, size, onMerge, onRangeDone);
    onMerge(first, middle - first, size - middle);
  }
  onRangeDone();
}

}  // namespace

std::string expectedRangeTrace(std::size_t first, std::size_t size) {
  std::string trace;
  auto onMerge = [&](std::size_t, std::size_t, std::size_t) {
    trace += kBlocksObtainedLine;
    trace += kRunsCopiedLine;
  };
  auto onRangeDone = [&] { trace += kRangeDoneLine; };
  walk(first, size, onMerge, onRangeDone);
  return trace;
}

std::string expectedSortTrace(std::size_t n) { return expectedRangeTrace(0, n).append(kSortDoneLine); }

std::vector<MergeRuns> expectedMerges(std::size_t n) {
  std::vector<MergeRuns> merges;
  auto onMerge = [&](std::size_t first, std::size_t left, std::size_t right) {
    merges.push_back({first, left, right});
  };
  auto onRangeDone = [] {};
  walk(0, n, onMerge, onRangeDone);
  return merges;
}

std::vector<std::size_t> expectedRequests(std::size_t n) {
  std::vector<std::size_t> counts;
  for (const MergeRuns& merge : expectedMerges(n)) {
    counts.push_back(merge.left);
    counts.push_back(merge.right);
  }
  return counts;
}

std::string traceBeforeMerge(const std::string& trace, std::size_t merge) {
  std::size_t at = 0;
  for (std::size_t seen = 0; seen < merge; ++seen) {
    // Starting at + 1 steps past the line found last, while the first search must begin at 0 to
    // see a match there.
    at = trace.find(kBlocksObtainedLine, seen == 0 ? 0 : at + 1);
  }
  return trace.substr(0, at);
}
