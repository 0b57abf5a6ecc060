#include <gtest/gtest.h>
#include <tris/utils.h>

#include <cstdint>
#include <ios>
#include <iostream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bounded_capture.h"
#include "display_offers.h"
#include "display_text.h"
#include "inputs.h"
#include "limited_buffer.h"
#include "stdout_capture.h"
#include "stream_capture.h"

namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;

struct DisplayCase {
  const char* name;
  std::vector<std::int64_t> values;
  std::int32_t count;
  std::string expected;
};

void PrintTo(const DisplayCase& displayCase, std::ostream* out) { *out << displayCase.name; }

std::string captureDisplay(const std::vector<std::int64_t>& values, std::int32_t count) {
  StdoutCapture capture;
  affichertab(values.data(), count);
  return capture.finish();
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, WritesExactlyTheExpectedLines) {
  EXPECT_EQ(captureDisplay(GetParam().values, GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTest,
    ::testing::ValuesIn(std::vector<DisplayCase>{
        {"sample", {3, 2, 5, 1, 4}, 5, "3 \n2 \n5 \n1 \n4 \n"},
        {"zero", {0}, 1, "0 \n"},
        {"negative_and_multi_digit", {-7, 10, -120, 4096}, 4, "-7 \n10 \n-120 \n4096 \n"},
        {"extremes",
         {Int64Limits::max(), Int64Limits::min()},
         2,
         "9223372036854775807 \n-9223372036854775808 \n"},
        {"count_below_length_prints_a_prefix", {1, 2, 3}, 2, "1 \n2 \n"},
    }),
    [](const auto& test) { return std::string(test.param.name); });

// Every digit count for both signs: the values on both sides of every power of ten, zero, and
// the extremes, then a long run of random values of random lengths.
TEST(Display, WritesEveryValueAsToCharsDoes) {
  std::vector<std::int64_t> values = {0, Int64Limits::max(), Int64Limits::min(), Int64Limits::max() - 1,
                                      Int64Limits::min() + 1};
  for (std::int64_t power = 1;; power *= 10) {
    for (const std::int64_t value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
    if (power > Int64Limits::max() / 10) {
      break;
    }
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 100'000; ++i) {
    const auto value = static_cast<std::int64_t>(random());
    values.push_back(value >> std::uniform_int_distribution<int>(0, 63)(random));
  }
  EXPECT_EQ(captureDisplay(values, static_cast<std::int32_t>(values.size())), expectedDisplay(values));
}

// Lines are gathered in a block and handed over when the room left is less than the longest
// line. Before a run of longest lines, k short lines ("1 \n", three characters) leave the room at
// the block's end at (block size - 3k) modulo 22; as k goes from 0 to 21 that takes every value
// from 0 to 21, whatever the block size. So a room test one byte short overruns the block (which
// the sanitizers see) for some k, and one a byte too eager hands a block over with exactly 22
// bytes left, which the offer sizes show.
TEST(Display, EveryRoomLeftAtTheEndOfABlockTakesTheLongestLine) {
  constexpr std::size_t kLongestLines = std::size_t{1} << 15;  // enough for blocks up to 700 KB
  for (std::size_t shortLines = 0; shortLines < 22; ++shortLines) {
    SCOPED_TRACE(std::to_string(shortLines) + " short lines first");
    std::vector<std::int64_t> values(shortLines, 1);
    values.resize(shortLines + kLongestLines, Int64Limits::min());
    LimitedBuffer buffer(kCaptureBound, LimitedBuffer::WhenFull::Refuse);
    std::ostream out(&buffer);
    affichertab(values.data(), static_cast<std::int32_t>(values.size()), out);
    const std::string expected = expectedDisplay(values);
    ASSERT_EQ(buffer.taken(), expected);
    EXPECT_TRUE(keepsTheDisplayHandOver(buffer.offerSizes(), expected.size()));
  }
}

// The lines go through std::cout itself: with the stream's buffer swapped for a string, all of
// them land there and none reaches file descriptor 1 by another way.
TEST(Display, WritesThroughTheCppStream) {
  const std::vector<std::int64_t> values = makeInput(Shape::Random, 5000);
  StdoutCapture descriptor;
  const std::string streamed =
      streamOutputOf([&] { affichertab(values.data(), static_cast<std::int32_t>(values.size())); });
  EXPECT_EQ(descriptor.finish(), "");
  EXPECT_EQ(streamed, expectedDisplay(values));
}

// The lines go through the C++ stream, in order with whatever else is written there.
TEST(Display, KeepsProgramOrderWithOtherStreamOutput) {
  const std::vector<std::int64_t> values = {1, -1};
  StdoutCapture capture;
  std::cout << "before\n";
  affichertab(values.data(), 2);
  std::cout << "after\n";
  EXPECT_EQ(capture.finish(), "before\n1 \n-1 \nafter\n");
}

// A count of 0 or below prints nothing, to std::cout or to a stream, and reads nothing: the
// array may be null. It makes no call on the stream at all: its buffer is offered nothing, and
// its state stays as it was, whether good or already bad (where a write of nothing would add
// failbit).
TEST(Display, ACountOfZeroOrBelowPrintsNothingAndLeavesTheStreamUntouched) {
  const std::vector<std::int64_t> values = {1, 2, 3};
  for (const std::int64_t* array : {values.data(), static_cast<const std::int64_t*>(nullptr)}) {
    for (const std::int32_t count : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
      SCOPED_TRACE("count " + std::to_string(count) + (array == nullptr ? ", null array" : ""));
      StdoutCapture capture;
      affichertab(array, count);
      EXPECT_EQ(capture.finish(), "");
      for (const std::ios::iostate state : {std::ios::goodbit, std::ios::badbit}) {
        LimitedBuffer buffer(kCaptureBound, LimitedBuffer::WhenFull::Refuse);
        std::ostream out(&buffer);
        out.setstate(state);
        affichertab(array, count, out);
        EXPECT_EQ(buffer.offers(), 0U);
        EXPECT_EQ(out.rdstate(), state);
      }
    }
  }
}

}  // namespace
