/*
 * Holds triInsertion to a sorted reference on shared cases inside a guarded array and on each
 * ordering of one small array, and calls it on lengths with nothing to sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "sort_cases.h"
#include "tris.h"
#include "untouchable_page.h"

namespace {

class InsertionSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(InsertionSortTest, MatchesStdSortAndStaysInsideTheRange) {
  GuardedArray array(GetParam().values);
  triInsertion(array.data(), array.size());
  EXPECT_EQ(array.values(), sortedCopy(GetParam().values));
  EXPECT_TRUE(array.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Shapes, InsertionSortTest, ::testing::ValuesIn(sortCases()),
                         [](const auto& test) { return test.param.name; });

// Zero or one element must not be read: the array lies in a page that cannot be touched.
TEST(InsertionSort, ShortArraysAreNotRead) {
  const UntouchablePage page;
  triInsertion(page.array(), 0);
  triInsertion(page.array(), 1);
  triInsertion(nullptr, 0);
}

TEST(InsertionSort, SortsEveryPermutationOfSixElements) {
  // Must start sorted: std::next_permutation ends the loop when it wraps back to this order. The
  // two equal zeros leave 6!/2 = 360 distinct orders.
  std::vector<std::int64_t> permutation = {-2, 0, 0, 1, 5, std::numeric_limits<std::int64_t>::max()};
  const std::vector<std::int64_t> sorted = permutation;
  do {
    // Sorts a copy, because the next permutation is derived from the current one.
    std::vector<std::int64_t> work = permutation;
    triInsertion(work.data(), work.size());
    ASSERT_EQ(work, sorted);
  } while (std::next_permutation(permutation.begin(), permutation.end()));
}

}  // namespace
