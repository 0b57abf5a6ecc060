#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bounded_capture.h"
#include "expected_trace_lines.h"
#include "guard_pages.h"
#include "inputs.h"
#include "merge_model.h"
#include "stdout_capture.h"
#include "stream_capture.h"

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

TEST(MergeSortTrace, FollowsTheRecursionForEverySizeUpToFifty) {
  for (std::size_t n = 0; n <= 50; ++n) {
    std::vector<std::int64_t> values(n);
    std::iota(values.rbegin(), values.rend(), -7);
    std::vector<std::int64_t> expected(n);
    std::iota(expected.begin(), expected.end(), -7);
    const std::string trace = traceOfSort(values.data(), n);
    EXPECT_EQ(trace, expectedSortTrace(n)) << "n = " << n;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), n == 0 ? 2 : 4 * static_cast<long>(n) - 2);
    EXPECT_EQ(values, expected) << "n = " << n;
  }
}

// Returns the lines of a trace, each without its newline.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

struct TraceShape {
  std::size_t n;
  std::vector<std::size_t> mallocLines;  // from 0, worked out by hand from the recursion
};

// Where the sort of a range of up to 16 elements, whose trace is worked out when the library is
// compiled, hands over to the recursion at run time: 16 is the longest such range, 17 splits
// into two of them (8 and 9), 18 into 9 and 9. Checked against counts and line numbers taken from
// the recursion by hand, not from the model.
TEST(MergeSortTrace, HandsOverFromTheCompiledShortRangesToTheRecursion) {
  const TraceShape shapes[] = {
      {16, {2, 7, 10, 15, 20, 23, 26, 31, 36, 39, 44, 49, 52, 55, 58}},
      {17, {2, 7, 10, 15, 20, 23, 26, 31, 36, 39, 44, 50, 53, 56, 59, 62}},
      {18, {2, 7, 10, 15, 21, 24, 27, 30, 35, 40, 43, 48, 54, 57, 60, 63, 66}},
  };
  for (const TraceShape& shape : shapes) {
    std::vector<std::int64_t> values(shape.n);
    std::iota(values.rbegin(), values.rend(), 0);
    const std::vector<std::string> lines = linesOf(traceOfSort(values.data(), shape.n));
    ASSERT_EQ(lines.size(), 4 * shape.n - 2) << "n = " << shape.n;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Sous Tri fusion"), 2 * shape.n - 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "CopySousTable"), shape.n - 1);
    EXPECT_EQ(lines.back(), "Tri fusion");
    std::vector<std::size_t> mallocLines;
    for (std::size_t line = 0; line < lines.size(); ++line) {
      if (lines[line] == "Malloc") {
        mallocLines.push_back(line);
        EXPECT_EQ(lines.at(line + 1), "CopySousTable") << "n = " << shape.n << ", line " << line;
        EXPECT_EQ(lines.at(line + 2), "Sous Tri fusion") << "n = " << shape.n << ", line " << line;
      }
    }
    EXPECT_EQ(mallocLines, shape.mallocLines) << "n = " << shape.n;
  }
}

// A range of fewer than two elements, an end index at or before its start included, writes its
// one line and reads nothing. A range that starts at the top index must not wrap into a long one.
TEST(MergeSortTrace, ARangeOfFewerThanTwoElementsWritesOneLineAndReadsNothing) {
  constexpr std::size_t kTop = std::numeric_limits<std::size_t>::max();
  const UntouchablePage page;
  for (const auto& [first, size] :
       {std::pair<std::size_t, std::size_t>{7, 8}, {9, 3}, {4, 4}, {7, 0}, {kTop, 5}, {kTop, kTop}}) {
    StdoutCapture capture;
    sousTriFusion(page.array(), first, size);
    EXPECT_EQ(capture.finish(), kRangeDone) << first << ", " << size;
  }
}

struct NullArrayCall {
  const char* name;
  std::function<void(std::ostream&)> call;  // with a null array and nothing to sort
  std::string output;
};

void PrintTo(const NullArrayCall& call, std::ostream* out) { *out << call.name; }

class NullArrayTest : public ::testing::TestWithParam<NullArrayCall> {};

// A null array is allowed wherever there is nothing to sort: no element is read, no address is
// formed from the null pointer (the sanitizer build checks that), and the output is as usual.
TEST_P(NullArrayTest, IsAllowedWhereThereIsNothingToSort) {
  CaptureStream out;
  GetParam().call(out);
  EXPECT_EQ(out.str(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NullArrayTest,
    ::testing::Values(
        NullArrayCall{"triInsertion_of_none", [](std::ostream&) { triInsertion(nullptr, 0); }, ""},
        NullArrayCall{"triInsertion_of_one", [](std::ostream&) { triInsertion(nullptr, 1); }, ""},
        NullArrayCall{"triFusion_of_none", [](std::ostream& out) { triFusion(nullptr, 0, out); },
                      kRangeDone + kSortDone},
        NullArrayCall{"triFusion_of_one", [](std::ostream& out) { triFusion(nullptr, 1, out); },
                      kRangeDone + kSortDone},
        NullArrayCall{"sousTriFusion_of_one", [](std::ostream& out) { sousTriFusion(nullptr, 7, 8, out); },
                      kRangeDone},
        NullArrayCall{"fusion_of_none", [](std::ostream& out) { fusion(nullptr, 5, 5, 5, out); }, kMerge},
        NullArrayCall{"copySousTable_of_none", [](std::ostream&) { copySousTable(nullptr, nullptr, 3, 0); },
                      ""}),
    [](const auto& test) { return std::string(test.param.name); });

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
                      MergeCase{"left_last_equal_to_right_first", {1, 3, 3, 4}, 2, {1, 3, 3, 4}},
                      MergeCase{"right_last_equal_to_left_first", {3, 4, 1, 3}, 2, {1, 3, 3, 4}},
                      MergeCase{"equal_values_in_both_runs", {2, 2, 3, 2, 3}, 3, {2, 2, 2, 3, 3}},
                      MergeCase{"negatives_and_extremes",
                                {INT64_MIN, -1, 5, INT64_MIN, 0, INT64_MAX},
                                3,
                                {INT64_MIN, INT64_MIN, -1, 0, 5, INT64_MAX}},
                      MergeCase{"empty_left_run", {3, 1, 2}, 0, {3, 1, 2}},
                      MergeCase{"empty_right_run", {3, 1, 2}, 3, {3, 1, 2}},
                      MergeCase{"both_runs_empty", {}, 0, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct BrokenBounds {
  std::size_t first;
  std::size_t middle;
  std::size_t size;
  const char* message;
};

// Bounds out of order are refused before anything else: the array lies in a page that cannot be
// touched, and nothing is written to either stream.
TEST(MergeStep, RefusesBoundsOutOfOrderBeforeTouchingAnything) {
  const BrokenBounds cases[] = {
      {0, 6, 4, "fusion: needs first <= middle <= size, got first 0, middle 6, size 4"},
      {5, 3, 8, "fusion: needs first <= middle <= size, got first 5, middle 3, size 8"},
      {4, 2, 1, "fusion: needs first <= middle <= size, got first 4, middle 2, size 1"},
  };
  const UntouchablePage page;
  for (const BrokenBounds& bounds : cases) {
    CaptureStream trace;
    try {
      fusion(page.array(), bounds.first, bounds.middle, bounds.size, trace);
      ADD_FAILURE() << bounds.message << ": not refused";
    } catch (const std::invalid_argument& refusal) {
      EXPECT_STREQ(refusal.what(), bounds.message);
    }
    EXPECT_EQ(trace.str(), "");
    StdoutCapture capture;
    EXPECT_THROW(fusion(page.array(), bounds.first, bounds.middle, bounds.size), std::invalid_argument);
    EXPECT_EQ(capture.finish(), "");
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
