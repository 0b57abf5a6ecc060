// The split search, which finds where a merge's output splits into independent parts.

#include "kernel_split_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "kernel_runs.h"

namespace {

using tris::detail::leftShareOfFirst;

// The split search against a count taken by merging front to back, the right run first on equal
// heads, for every count of the merge of the two runs.
void expectEveryCountSplit(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right) {
  const std::size_t n1 = left.size();
  const std::size_t n2 = right.size();
  std::size_t fromLeft = 0;
  std::size_t fromRight = 0;
  for (std::size_t count = 0; count <= n1 + n2; ++count) {
    ASSERT_EQ(leftShareOfFirst(count, left.data(), n1, right.data(), n2), fromLeft)
        << "runs of " << n1 << " and " << n2 << ", first " << count;
    const bool takeLeft = fromRight == n2 || (fromLeft < n1 && left[fromLeft] < right[fromRight]);
    (takeLeft ? fromLeft : fromRight) += 1;
  }
}

// Every pair of short runs with many equal values.
TEST(MergeSplit, CountsTheLeftElementsAmongTheFirstOfTheMerge) {
  std::mt19937_64 random(5);
  for (std::size_t n1 = 0; n1 <= 12; ++n1) {
    for (std::size_t n2 = 0; n2 <= 12; ++n2) {
      expectEveryCountSplit(makeRun(Runs::FewValues, true, n1, random),
                            makeRun(Runs::FewValues, false, n2, random));
    }
  }
}

// Runs longer than the window that the search tries first, around the middle of the answer's
// range: runs that interleave, whose answer mostly lies inside it, and runs that do not, whose
// answer lies outside, on either side.
TEST(MergeSplit, FindsTheSplitInsideAndOutsideItsFirstWindow) {
  struct Lengths {
    std::size_t n1;
    std::size_t n2;
  };
  constexpr Lengths kLengths[] = {{63, 66}, {64, 64}, {65, 200}, {128, 128}, {300, 17}, {1000, 1001}};
  std::mt19937_64 random(7);
  for (const Runs runs : kRunShapes) {
    for (const Lengths lengths : kLengths) {
      SCOPED_TRACE(runsName(runs));
      expectEveryCountSplit(makeRun(runs, true, lengths.n1, random),
                            makeRun(runs, false, lengths.n2, random));
    }
  }
}

}  // namespace
