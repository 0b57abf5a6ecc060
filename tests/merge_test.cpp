#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "guard_pages.h"
#include "inputs.h"
#include "merge_model.h"
#include "stdout_capture.h"
#include "stream_capture.h"
#include "trace_texts.h"

namespace {

// Runs the merge sort on values in place and returns the trace it wrote.
std::string traceOfSort(std::int64_t* values, std::size_t size) {
  StdoutCapture capture;
  triFusion(values, size);
  return capture.finish();
}

struct TraceCase {
  const char* name;
  std::vector<std::int64_t> values;
  std::string trace;
};

void PrintTo(const TraceCase& traceCase, std::ostream* out) { *out << traceCase.name; }

class MergeSortTraceTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(MergeSortTraceTest, WritesTheWholeTraceAndSorts) {
  std::vector<std::int64_t> values = GetParam().values;
  EXPECT_EQ(traceOfSort(values.data(), values.size()), GetParam().trace);
  EXPECT_EQ(values, sortedCopy(GetParam().values));
}

const std::string kRangeDone(kRangeDoneLine);
const std::string kMerge = std::string(kBlocksObtainedLine) + std::string(kRunsCopiedLine);
const std::string kSortDone(kSortDoneLine);

INSTANTIATE_TEST_SUITE_P(
    Sizes, MergeSortTraceTest,
    ::testing::Values(TraceCase{"empty", {}, kRangeDone + kSortDone},
                      TraceCase{"one", {-4}, kRangeDone + kSortDone},
                      TraceCase{"three",
                                {2, -1, 0},
                                kRangeDone + kRangeDone + kRangeDone + kMerge + kRangeDone + kMerge +
                                    kRangeDone + kSortDone},
                      // Written out in full, independently of the model and the texts above.
                      TraceCase{"sample_of_five",
                                {3, 2, 5, 1, 4},
                                "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
                                "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n"
                                "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
                                "Malloc\nCopySousTable\nSous Tri fusion\nTri fusion\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// A sub-range of one element is not read, and its line is written all the same.
TEST(MergeSortTrace, ASubRangeOfOneElementIsNotReadButTraced) {
  const UntouchablePage page;
  StdoutCapture capture;
  sousTriFusion(page.array(), 7, 8);
  EXPECT_EQ(capture.finish(), kRangeDone);
}

TEST(MergeSortTrace, FollowsTheRecursionForEverySizeUpToFifty) {
  for (std::size_t n = 0; n <= 50; ++n) {
    std::vector<std::int64_t> values(n);
    std::iota(values.rbegin(), values.rend(), -7);
    const std::string trace = traceOfSort(values.data(), n);
    EXPECT_EQ(trace, expectedSortTrace(n)) << "n = " << n;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), n == 0 ? 2 : 4 * static_cast<long>(n) - 2);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "n = " << n;
  }
}

TEST(MergeSort, SortsASubRangeAndLeavesTheRestAlone) {
  std::vector<std::int64_t> values = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  StdoutCapture capture;
  sousTriFusion(values.data(), 2, 7);
  EXPECT_EQ(capture.finish(), expectedRangeTrace(2, 7));
  EXPECT_EQ(values, (std::vector<std::int64_t>{9, 8, 3, 4, 5, 6, 7, 2, 1}));
}

// An array of `length` values whose left half holds the ranks set in `leftRanks` and whose right
// half holds the others, each half in descending order; a rank r becomes the value r / divisor.
std::vector<std::int64_t> halvesOfRanks(std::size_t length, std::uint32_t leftRanks, std::int64_t divisor) {
  std::vector<std::int64_t> left;
  std::vector<std::int64_t> right;
  for (std::size_t rank = length; rank-- > 0;) {
    const bool inLeft = ((leftRanks >> rank) & 1U) != 0;
    (inLeft ? left : right).push_back(static_cast<std::int64_t>(rank) / divisor);
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// Every way the two halves of a short array can interleave, with distinct values and with pairs
// of equal values, so that the last merge of each sort takes every path through its two runs.
TEST(MergeSort, SortsEveryInterleavingOfTheHalvesOfShortArrays) {
  for (const std::int64_t divisor : {1, 2}) {
    for (std::size_t length = 2; length <= 16; ++length) {
      const std::string trace = expectedSortTrace(length);
      for (std::uint32_t leftRanks = 0; leftRanks < (1U << length); ++leftRanks) {
        if (static_cast<std::size_t>(std::popcount(leftRanks)) != length / 2) {
          continue;
        }
        const std::vector<std::int64_t> input = halvesOfRanks(length, leftRanks, divisor);
        std::vector<std::int64_t> values = input;
        ASSERT_EQ(streamOutputOf([&] { triFusion(values.data(), values.size()); }), trace);
        ASSERT_EQ(values, sortedCopy(input)) << "length " << length << ", left ranks " << leftRanks;
      }
    }
  }
}

struct MergeCase {
  const char* name;
  std::vector<std::int64_t> values;
  std::size_t middle;
  std::vector<std::int64_t> merged;
};

void PrintTo(const MergeCase& mergeCase, std::ostream* out) { *out << mergeCase.name; }

class MergeStepTest : public ::testing::TestWithParam<MergeCase> {};

// The merge works on [1, size - 1) of a range bounded by sentinels that must not move.
TEST_P(MergeStepTest, MergesTheTwoRunsAndWritesItsTwoLines) {
  std::vector<std::int64_t> values = {100};
  values.insert(values.end(), GetParam().values.begin(), GetParam().values.end());
  values.push_back(-100);
  StdoutCapture capture;
  fusion(values.data(), 1, 1 + GetParam().middle, values.size() - 1);
  EXPECT_EQ(capture.finish(), kMerge);
  std::vector<std::int64_t> expected = {100};
  expected.insert(expected.end(), GetParam().merged.begin(), GetParam().merged.end());
  expected.push_back(-100);
  EXPECT_EQ(values, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MergeStepTest,
    ::testing::Values(MergeCase{"interleaved", {1, 4, 6, 2, 3, 7}, 3, {1, 2, 3, 4, 6, 7}},
                      MergeCase{"left_used_up_first", {1, 2, 5, 6, 7}, 2, {1, 2, 5, 6, 7}},
                      MergeCase{"right_used_up_first", {5, 6, 7, 1, 2}, 3, {1, 2, 5, 6, 7}},
                      MergeCase{"equal_heads", {2, 2, 3, 2, 3}, 3, {2, 2, 2, 3, 3}},
                      MergeCase{"negatives_and_extremes",
                                {INT64_MIN, -1, 5, INT64_MIN, 0, INT64_MAX},
                                3,
                                {INT64_MIN, INT64_MIN, -1, 0, 5, INT64_MAX}},
                      MergeCase{"empty_left_run", {3, 1, 2}, 0, {3, 1, 2}},
                      MergeCase{"empty_right_run", {3, 1, 2}, 3, {3, 1, 2}},
                      MergeCase{"both_runs_empty", {}, 0, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// Every pair of run lengths up to a bound, with many equal values across the two runs.
TEST(MergeStep, MatchesStdMergeForEveryPairOfRunLengths) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> fewValues(-3, 3);
  StdoutCapture capture;  // the trace of a merge is checked above
  for (std::size_t n1 = 0; n1 <= 24; ++n1) {
    for (std::size_t n2 = 0; n2 <= 24; ++n2) {
      std::vector<std::int64_t> values(n1 + n2);
      std::generate(values.begin(), values.end(), [&] { return fewValues(random); });
      const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n1);
      std::sort(values.begin(), middle);
      std::sort(middle, values.end());
      std::vector<std::int64_t> expected(values.size());
      std::merge(values.begin(), middle, middle, values.end(), expected.begin());
      fusion(values.data(), 0, n1, n1 + n2);
      ASSERT_EQ(values, expected) << "runs of " << n1 << " and " << n2;
    }
  }
}

TEST(CopySousTable, CopiesTheSpanToTheStartOfTheSubTable) {
  const std::vector<std::int64_t> main = {10, 11, 12, 13, 14};
  std::vector<std::int64_t> under = {-1, -1, -1, -1};
  copySousTable(main.data(), under.data(), 1, 3);
  EXPECT_EQ(under, (std::vector<std::int64_t>{11, 12, 13, -1}));
  copySousTable(main.data(), under.data(), 4, 0);
  EXPECT_EQ(under, (std::vector<std::int64_t>{11, 12, 13, -1}));
}

}  // namespace
