// The overloads that write to a stream of the caller's choice: the same text as the standard
// output forms, none of it on standard output, and what happens when the stream fails.

#include <gtest/gtest.h>
#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ios>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bounded_capture.h"
#include "display_offers.h"
#include "display_text.h"
#include "expected_trace_lines.h"
#include "inputs.h"
#include "limited_buffer.h"
#include "merge_model.h"
#include "stdout_capture.h"

namespace {

// A merge sort of this many elements writes more trace than one 64 KiB block holds, so its
// first hand-over comes in the middle of the sort.
constexpr std::size_t kLongTraceElements = 3000;
// A display of this many values fills several 64 KiB blocks.
constexpr std::int32_t kLongDisplayValues = 10'000;

// One call of an overload on an array of its own: what it must write, and what the array must
// hold after it.
struct StreamCall {
  const char* name;
  std::vector<std::int64_t> input;
  std::function<void(std::int64_t*, std::ostream&)> call;
  std::string text;
  std::vector<std::int64_t> result;
};

void PrintTo(const StreamCall& call, std::ostream* out) { *out << call.name; }

std::vector<std::int64_t> sortedRange(std::vector<std::int64_t> values, std::size_t first, std::size_t size) {
  std::sort(values.begin() + static_cast<std::ptrdiff_t>(first),
            values.begin() + static_cast<std::ptrdiff_t>(size));
  return values;
}

std::vector<StreamCall> streamCalls() {
  const std::vector<std::int64_t> longInput = makeInput(Shape::Random, kLongTraceElements, 21);
  const std::vector<std::int64_t> shortInput = makeInput(Shape::FewDistinct, 40, 22);
  const std::vector<std::int64_t> runs = {9, 1, 4, 7, 2, 3, 8, 5};
  const std::vector<std::int64_t> display = makeInput(Shape::Extremes, kLongDisplayValues, 23);
  const std::string merge = std::string(kBlocksObtainedLine) + std::string(kRunsCopiedLine);
  return {
      {"triFusion_beyond_one_block", longInput,
       [](std::int64_t* A, std::ostream& out) { triFusion(A, kLongTraceElements, out); },
       expectedSortTrace(kLongTraceElements), sortedCopy(longInput)},
      {"sousTriFusion", shortInput, [](std::int64_t* A, std::ostream& out) { sousTriFusion(A, 3, 37, out); },
       expectedRangeTrace(3, 37), sortedRange(shortInput, 3, 37)},
      {"fusion",
       runs,
       [](std::int64_t* A, std::ostream& out) { fusion(A, 1, 4, 7, out); },
       merge,
       {9, 1, 2, 3, 4, 7, 8, 5}},
      {"affichertab_beyond_one_block", display,
       [](std::int64_t* A, std::ostream& out) { affichertab(A, kLongDisplayValues, out); },
       expectedDisplay(display), display},
  };
}

class StreamOverloadTest : public ::testing::TestWithParam<StreamCall> {};

TEST_P(StreamOverloadTest, WritesItsWholeTextToTheStreamAndNothingToStandardOutput) {
  std::vector<std::int64_t> values = GetParam().input;
  CaptureStream out;
  StdoutCapture standardOutput;
  GetParam().call(values.data(), out);
  EXPECT_EQ(standardOutput.finish(), "");
  EXPECT_EQ(out.str(), GetParam().text);
  EXPECT_EQ(values, GetParam().result);
  EXPECT_TRUE(out.good());
}

INSTANTIATE_TEST_SUITE_P(Overloads, StreamOverloadTest, ::testing::ValuesIn(streamCalls()),
                         [](const auto& test) { return std::string(test.param.name); });

// How a stream fails, and what the call then does.
struct StreamFailure {
  enum class Outcome { Completes, ThrowsIosFailure, ThrowsBufferFull };

  const char* name;
  bool badBeforeTheCall;
  std::size_t capacity;  // characters the buffer takes before it is full
  LimitedBuffer::WhenFull whenFull;
  bool throwsOnBadbit;  // the stream's exceptions() mask holds badbit
  Outcome outcome;
  std::size_t offers;  // how often the stream's buffer is offered characters
};

void PrintTo(const StreamFailure& failure, std::ostream* out) { *out << failure.name; }

using WhenFull = LimitedBuffer::WhenFull;
using Outcome = StreamFailure::Outcome;

const StreamFailure kStreamFailures[] = {
    {"bad_before_the_call", true, 1 << 20, WhenFull::Refuse, false, Outcome::Completes, 0},
    {"goes_bad_during_the_call", false, 10, WhenFull::Refuse, false, Outcome::Completes, 1},
    {"buffer_throws_without_exceptions_mask", false, 10, WhenFull::Throw, false, Outcome::Completes, 1},
    {"exceptions_badbit_and_buffer_refuses", false, 10, WhenFull::Refuse, true, Outcome::ThrowsIosFailure, 1},
    {"exceptions_badbit_and_buffer_throws", false, 10, WhenFull::Throw, true, Outcome::ThrowsBufferFull, 1},
};

// Every call's stream fails: the merge sort and the display, whose output spans several blocks,
// so that the first hand-over comes in the middle of the work, and a sub-range sort and a merge
// step, whose only hand-over is the last thing they do.
class StreamFailureTest : public ::testing::TestWithParam<std::tuple<StreamCall, StreamFailure>> {};

// Whatever the failure, no element is lost; a stream that does not throw leaves a whole result,
// and a stream that throws stops the call at once with its exception. The buffer holds exactly
// the part of the text that it took, and after a failure nothing more is offered to it.
TEST_P(StreamFailureTest, LosesNoElementAndStopsOfferingText) {
  const StreamCall& call = std::get<0>(GetParam());
  const StreamFailure& failure = std::get<1>(GetParam());
  LimitedBuffer buffer(failure.capacity, failure.whenFull);
  std::ostream out(&buffer);
  if (failure.badBeforeTheCall) {
    out.setstate(std::ios::badbit);
  }
  if (failure.throwsOnBadbit) {
    out.exceptions(std::ios::badbit);
  }
  std::vector<std::int64_t> values = call.input;
  const auto run = [&] { call.call(values.data(), out); };
  switch (failure.outcome) {
    case Outcome::Completes:
      EXPECT_NO_THROW(run());
      EXPECT_EQ(values, call.result);
      break;
    case Outcome::ThrowsIosFailure:
      EXPECT_THROW(run(), std::ios_base::failure);
      EXPECT_EQ(sortedCopy(values), sortedCopy(call.input));
      break;
    case Outcome::ThrowsBufferFull:
      EXPECT_THROW(run(), LimitedBuffer::BufferFull);
      EXPECT_EQ(sortedCopy(values), sortedCopy(call.input));
      break;
  }
  EXPECT_TRUE(out.bad());
  if (failure.outcome != Outcome::Completes) {
    // Nothing was offered after the throw: no failbit beside the badbit.
    EXPECT_EQ(out.rdstate(), std::ios::badbit);
  }
  const std::size_t taken =
      failure.badBeforeTheCall || failure.whenFull == WhenFull::Throw ? 0 : failure.capacity;
  EXPECT_EQ(buffer.taken(), call.text.substr(0, taken));
  EXPECT_EQ(buffer.offers(), failure.offers);
}

INSTANTIATE_TEST_SUITE_P(Failures, StreamFailureTest,
                         ::testing::Combine(::testing::ValuesIn(streamCalls()),
                                            ::testing::ValuesIn(kStreamFailures)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) + "_" +
                                  std::get<1>(test.param).name;
                         });

// Returns the sizes of the offers that a text of `total` bytes makes when it is handed over in whole
// blocks of 64 KiB and then the rest.
std::vector<std::size_t> wholeBlocksThenTheRest(std::size_t total) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  std::vector<std::size_t> sizes(total / kBlock, kBlock);
  if (total % kBlock != 0) {
    sizes.push_back(total % kBlock);
  }
  return sizes;
}

// The trace and the display reach the stream a 64 KiB block at a time.
TEST(StreamHandOver, TheTraceAndTheDisplayComeIn64KiBBlocks) {
  for (const StreamCall& call : streamCalls()) {
    SCOPED_TRACE(call.name);
    LimitedBuffer buffer(kCaptureBound, WhenFull::Refuse);
    std::ostream out(&buffer);
    std::vector<std::int64_t> values = call.input;
    call.call(values.data(), out);
    if (std::string_view(call.name).starts_with("affichertab")) {
      EXPECT_TRUE(keepsTheDisplayHandOver(buffer.offerSizes(), call.text.size()));
    } else {
      EXPECT_EQ(buffer.offerSizes(), wholeBlocksThenTheRest(call.text.size()));
    }
    EXPECT_EQ(buffer.taken(), call.text);
  }
}

}  // namespace
