#include "merge_model.h"

namespace {

// Walks the recursion: a range of two or more elements splits at the midpoint of its bounds,
// both halves are sorted, then merged; every range reports when it is done.
template <typename OnMerge, typename OnRangeDone>
void walk(std::size_t first, std::size_t size, OnMerge& onMerge, OnRangeDone& onRangeDone) {
  if (size - first >= 2) {
    const std::size_t middle = (first + size) / 2;
    walk(first, middle, onMerge, onRangeDone);
    walk(middle, size, onMerge, onRangeDone);
    onMerge(middle - first, size - middle);
  }
  onRangeDone();
}

}  // namespace

std::string expectedRangeTrace(std::size_t first, std::size_t size) {
  std::string trace;
  auto onMerge = [&](std::size_t, std::size_t) { trace += "Malloc\nCopySousTable\n"; };
  auto onRangeDone = [&] { trace += "Sous Tri fusion\n"; };
  walk(first, size, onMerge, onRangeDone);
  return trace;
}

std::string expectedSortTrace(std::size_t n) { return expectedRangeTrace(0, n) + "Tri fusion\n"; }

std::vector<MergeRuns> expectedMerges(std::size_t n) {
  std::vector<MergeRuns> merges;
  auto onMerge = [&](std::size_t left, std::size_t right) { merges.push_back({left, right}); };
  auto onRangeDone = [] {};
  walk(0, n, onMerge, onRangeDone);
  return merges;
}
