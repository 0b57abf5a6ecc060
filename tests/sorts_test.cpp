// What both sorts promise alike: the result of std::sort, in place, touching nothing outside the
// range; and on standard output exactly their trace, which for the insertion sort is nothing.

#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "guard_pages.h"
#include "guarded_array.h"
#include "inputs.h"
#include "merge_model.h"
#include "sort_cases.h"
#include "stdout_capture.h"
#include "stream_capture.h"

namespace {

struct SortUnderTest {
  const char* name;
  void (*sort)(std::int64_t*, std::size_t);
  std::string (*expectedOutput)(std::size_t n);
};

const SortUnderTest kInsertion = {"insertion", triInsertion, [](std::size_t) { return std::string(); }};
const SortUnderTest kMerge = {"merge", triFusion, expectedSortTrace};
const SortUnderTest kSorts[] = {kInsertion, kMerge};

void PrintTo(const SortUnderTest& sort, std::ostream* out) { *out << sort.name; }

class SortTest : public ::testing::TestWithParam<std::tuple<SortUnderTest, SortCase>> {};

// The output depends on the length alone, and is checked once per length below.
TEST_P(SortTest, MatchesStdSortAndStaysInsideTheRange) {
  const auto& [sort, sortCase] = GetParam();
  GuardedArray array(sortCase.values);
  StdoutCapture capture;
  sort.sort(array.data(), array.size());
  EXPECT_EQ(array.values(), sortedCopy(sortCase.values));
  EXPECT_TRUE(array.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortTest,
                         ::testing::Combine(::testing::ValuesIn(kSorts), ::testing::ValuesIn(sortCases())),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name;
                         });

class EachSortTest : public ::testing::TestWithParam<SortUnderTest> {};

// On standard output, exactly the sort's trace, which for the insertion sort is nothing, for
// each length of the table above.
TEST_P(EachSortTest, WritesOnlyItsTraceForEachLength) {
  for (const std::size_t n : kSortCaseSizes) {
    std::vector<std::int64_t> values = makeInput(Shape::Random, n, n);
    StdoutCapture capture;
    GetParam().sort(values.data(), n);
    EXPECT_EQ(capture.finish(), GetParam().expectedOutput(n)) << "n = " << n;
  }
}

// Zero or one element must not be read: the array lies in a page that cannot be touched.
TEST_P(EachSortTest, ShortArraysAreNotRead) {
  const UntouchablePage page;
  for (const std::size_t n : {0UL, 1UL}) {
    StdoutCapture capture;
    GetParam().sort(page.array(), n);
    EXPECT_EQ(capture.finish(), GetParam().expectedOutput(n));
  }
  StdoutCapture capture;
  GetParam().sort(nullptr, 0);
  EXPECT_EQ(capture.finish(), GetParam().expectedOutput(0));
}

TEST_P(EachSortTest, SortsEveryPermutationOfSevenElements) {
  std::vector<std::int64_t> permutation = {-9, -1, 0, 0, 3, 3, std::numeric_limits<std::int64_t>::max()};
  const std::vector<std::int64_t> sorted = permutation;
  StdoutCapture capture;  // the traces are checked above
  do {
    std::vector<std::int64_t> work = permutation;
    GetParam().sort(work.data(), work.size());
    ASSERT_EQ(work, sorted);
  } while (std::next_permutation(permutation.begin(), permutation.end()));
}

// The output goes through std::cout itself: with the stream's buffer swapped for a string, all
// of it lands there and none reaches file descriptor 1 by another way.
TEST_P(EachSortTest, WritesThroughTheCppStream) {
  std::vector<std::int64_t> values = makeInput(Shape::Random, 300);
  StdoutCapture descriptor;
  const std::string streamed = streamOutputOf([&] { GetParam().sort(values.data(), values.size()); });
  EXPECT_EQ(descriptor.finish(), "");
  EXPECT_EQ(streamed, GetParam().expectedOutput(values.size()));
}

// An element already in place is not written: sorted input in a page that can only be read.
// (Sorting a long array in place then costs no memory for the pages it only reads.)
TEST(InsertionSort, LeavesAnArrayAlreadyInOrderUnwritten) {
  for (const Shape shape : {Shape::Ascending, Shape::AllEqual}) {
    const std::vector<std::int64_t> values = makeInput(shape, 500);
    const ReadOnlyPage page(values);
    triInsertion(page.array(), values.size());
    EXPECT_EQ(std::vector<std::int64_t>(page.array(), page.array() + values.size()), values);
  }
}

INSTANTIATE_TEST_SUITE_P(Sorts, EachSortTest, ::testing::ValuesIn(kSorts),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
