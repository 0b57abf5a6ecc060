#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "merge_model.h"
#include "sort_cases.h"
#include "stdout_capture.h"
#include "tris.h"
#include "untouchable_page.h"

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

constexpr const char* kRangeDone = "Sous Tri fusion\n";
constexpr const char* kMerge = "Malloc\nCopySousTable\n";
constexpr const char* kSortDone = "Tri fusion\n";

INSTANTIATE_TEST_SUITE_P(
    Sizes, MergeSortTraceTest,
    ::testing::Values(TraceCase{"empty", {}, std::string(kRangeDone) + kSortDone},
                      TraceCase{"one", {-4}, std::string(kRangeDone) + kSortDone},
                      TraceCase{"three",
                                {2, -1, 0},
                                std::string(kRangeDone) + kRangeDone + kRangeDone + kMerge + kRangeDone +
                                    kMerge + kRangeDone + kSortDone},
                      TraceCase{"sample_of_five",
                                {3, 2, 5, 1, 4},
                                "Sous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
                                "Sous Tri fusion\nSous Tri fusion\nSous Tri fusion\nMalloc\nCopySousTable\n"
                                "Sous Tri fusion\nMalloc\nCopySousTable\nSous Tri fusion\n"
                                "Malloc\nCopySousTable\nSous Tri fusion\nTri fusion\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// Zero or one element must not be read, and the trace is written all the same.
TEST(MergeSortTrace, ShortArraysAreNotReadButTraced) {
  const UntouchablePage page;
  EXPECT_EQ(traceOfSort(page.array(), 0), "Sous Tri fusion\nTri fusion\n");
  EXPECT_EQ(traceOfSort(page.array(), 1), "Sous Tri fusion\nTri fusion\n");
  StdoutCapture capture;
  sousTriFusion(page.array(), 7, 8);
  EXPECT_EQ(capture.finish(), "Sous Tri fusion\n");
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

class MergeSortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(MergeSortTest, MatchesStdSortAndStaysInsideTheRange) {
  GuardedArray array(GetParam().values);
  EXPECT_EQ(traceOfSort(array.data(), array.size()), expectedSortTrace(array.size()));
  EXPECT_EQ(array.values(), sortedCopy(GetParam().values));
  EXPECT_TRUE(array.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Shapes, MergeSortTest, ::testing::ValuesIn(sortCases()),
                         [](const auto& test) { return test.param.name; });

TEST(MergeSort, SortsEveryPermutationOfSevenElements) {
  std::vector<std::int64_t> permutation = {-9, -1, 0, 0, 3, 3, 8};
  const std::vector<std::int64_t> sorted = permutation;
  StdoutCapture capture;  // the traces are checked elsewhere
  do {
    std::vector<std::int64_t> work = permutation;
    triFusion(work.data(), work.size());
    ASSERT_EQ(work, sorted);
  } while (std::next_permutation(permutation.begin(), permutation.end()));
}

TEST(MergeSort, SortsASubRangeAndLeavesTheRestAlone) {
  std::vector<std::int64_t> values = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  StdoutCapture capture;
  sousTriFusion(values.data(), 2, 7);
  EXPECT_EQ(capture.finish(), expectedRangeTrace(2, 7));
  EXPECT_EQ(values, (std::vector<std::int64_t>{9, 8, 3, 4, 5, 6, 7, 2, 1}));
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
  EXPECT_EQ(capture.finish(), "Malloc\nCopySousTable\n");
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

// Ranges that reach past index 2^31, in a sparse mapping of which only a few pages are touched.
class LargeIndexTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kBoundary = std::size_t{1} << 31;
  static constexpr std::size_t kElements = kBoundary + 64;

  void SetUp() override {
    region_ =
        mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region_ == MAP_FAILED) {
      GTEST_SKIP() << "cannot reserve " << kBytes << " bytes of address space";
    }
  }
  void TearDown() override {
    if (region_ != MAP_FAILED) {
      munmap(region_, kBytes);
    }
  }

  std::int64_t* array() { return static_cast<std::int64_t*>(region_); }

  void place(std::size_t first, const std::vector<std::int64_t>& values) {
    std::copy(values.begin(), values.end(), array() + first);
  }
  std::vector<std::int64_t> read(std::size_t first, std::size_t size) {
    return {array() + first, array() + size};
  }

 private:
  static constexpr std::size_t kBytes = kElements * sizeof(std::int64_t);
  void* region_ = MAP_FAILED;
};

TEST_F(LargeIndexTest, MergesRunsOnBothSidesOfTheBoundary) {
  place(kBoundary - 3, {-5, 2, 9, -7, 3, 4, 10});
  StdoutCapture capture;
  fusion(array(), kBoundary - 3, kBoundary, kBoundary + 4);
  EXPECT_EQ(capture.finish(), "Malloc\nCopySousTable\n");
  EXPECT_EQ(read(kBoundary - 3, kBoundary + 4), (std::vector<std::int64_t>{-7, -5, 2, 3, 4, 9, 10}));
}

TEST_F(LargeIndexTest, SortsARangeThatCrossesTheBoundary) {
  const std::size_t first = kBoundary - 5;
  const std::size_t size = kBoundary + 6;
  const std::vector<std::int64_t> values = {8, -3, 7, 7, 0, INT64_MAX, -9, 2, INT64_MIN, 5, 1};
  place(first, values);
  array()[first - 1] = 42;
  array()[size] = 43;
  StdoutCapture capture;
  sousTriFusion(array(), first, size);
  EXPECT_EQ(capture.finish(), expectedRangeTrace(first, size));
  EXPECT_EQ(read(first, size), sortedCopy(values));
  EXPECT_EQ(array()[first - 1], 42);
  EXPECT_EQ(array()[size], 43);
}

}  // namespace
