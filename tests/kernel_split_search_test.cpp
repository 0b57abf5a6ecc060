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
// heads, for every count of every pair of short runs with many equal values.
TEST(MergeSplit, CountsTheLeftElementsAmongTheFirstOfTheMerge) {
  std::mt19937_64 random(5);
  for (std::size_t n1 = 0; n1 <= 12; ++n1) {
    for (std::size_t n2 = 0; n2 <= 12; ++n2) {
      const std::vector<std::int64_t> left = makeRun(Runs::FewValues, true, n1, random);
      const std::vector<std::int64_t> right = makeRun(Runs::FewValues, false, n2, random);
      std::size_t fromLeft = 0;
      std::size_t fromRight = 0;
      for (std::size_t count = 0; count <= n1 + n2; ++count) {
        ASSERT_EQ(leftShareOfFirst(count, left.data(), n1, right.data(), n2), fromLeft)
            << "runs of " << n1 << " and " << n2 << ", first " << count;
        const bool takeLeft = fromRight == n2 || (fromLeft < n1 && left[fromLeft] < right[fromRight]);
        (takeLeft ? fromLeft : fromRight) += 1;
      }
    }
  }
}

}  // namespace
