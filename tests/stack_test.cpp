// Every public call, at a deep recursion, on a thread whose stack is exactly the size that the
// header promises: the plain figure, or the larger one of a sanitizer build.

#include <gtest/gtest.h>
#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "display_text.h"
#include "inputs.h"
#include "stdout_capture.h"
#include "text_buffer.h"
#include "thread_stack.h"

namespace {

#if defined(TRIS_SANITIZED_BUILD)
constexpr std::size_t kPromisedStack = std::size_t{160} << 10;
#else
constexpr std::size_t kPromisedStack = std::size_t{96} << 10;
#endif

// 2^20 elements: 21 levels of the merge sort's recursion, and a trace of 53 MB.
constexpr std::size_t kLength = std::size_t{1} << 20;

// Takes every character offered and keeps only their count.
class CountingBuffer : public TextBuffer {
 public:
  [[nodiscard]] std::size_t count() const { return count_; }

 protected:
  std::streamsize xsputn(const char* /*text*/, std::streamsize count) override {
    count_ += static_cast<std::size_t>(count);
    return count;
  }

 private:
  std::size_t count_ = 0;
};

// The two runs of a merge: each half of the input, sorted.
std::vector<std::int64_t> twoSortedHalves(std::vector<std::int64_t> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::sort(values.begin(), middle);
  std::sort(middle, values.end());
  return values;
}

struct StackCase {
  const char* name;
  std::size_t length;
  // Runs the call on `values` with output to `out`, or to std::cout when out is null.
  std::function<void(std::vector<std::int64_t>& values, std::ostream* out)> call;
  std::function<std::vector<std::int64_t>(std::vector<std::int64_t>)> prepare;
  // The length of the output for n elements, in bytes.
  std::function<std::size_t(const std::vector<std::int64_t>& values)> outputBytes;
  bool sorts;
  bool writes;  // whether the call writes to its stream at all
};

void PrintTo(const StackCase& stackCase, std::ostream* out) { *out << stackCase.name; }

std::vector<std::int64_t> asGiven(std::vector<std::int64_t> values) { return values; }

// Returns the bytes of the trace of sorting n >= 2 elements: 2n - 1 "Sous Tri fusion" lines, n - 1
// pairs of "Malloc" and "CopySousTable", and "Tri fusion": 16(2n - 1) + 21(n - 1) + 11 bytes.
std::size_t sortTraceBytes(std::size_t n) { return 53 * n - 26; }

const StackCase kCases[] = {
    // The insertion sort's stack does not grow with n, and its time does, as n squared.
    {"triInsertion", 4096,
     [](std::vector<std::int64_t>& v, std::ostream*) { triInsertion(v.data(), v.size()); }, asGiven,
     [](const auto&) { return std::size_t{0}; }, true, false},
    {"triFusion", kLength,
     [](std::vector<std::int64_t>& v, std::ostream* out) {
       out != nullptr ? triFusion(v.data(), v.size(), *out) : triFusion(v.data(), v.size());
     },
     asGiven, [](const auto& v) { return sortTraceBytes(v.size()); }, true, true},
    {"sousTriFusion", kLength,
     [](std::vector<std::int64_t>& v, std::ostream* out) {
       out != nullptr ? sousTriFusion(v.data(), 0, v.size(), *out) : sousTriFusion(v.data(), 0, v.size());
     },
     asGiven, [](const auto& v) { return sortTraceBytes(v.size()) - 11; }, true, true},
    {"fusion", kLength,
     [](std::vector<std::int64_t>& v, std::ostream* out) {
       out != nullptr ? fusion(v.data(), 0, v.size() / 2, v.size(), *out)
                      : fusion(v.data(), 0, v.size() / 2, v.size());
     },
     twoSortedHalves, [](const auto&) { return std::size_t{21}; }, true, true},
    {"copySousTable", kLength,
     [](std::vector<std::int64_t>& v, std::ostream*) {
       std::vector<std::int64_t> copy(v.size());
       copySousTable(v.data(), copy.data(), 0, v.size());
       v = copy;
     },
     asGiven, [](const auto&) { return std::size_t{0}; }, false, false},
    {"affichertab", kLength,
     [](std::vector<std::int64_t>& v, std::ostream* out) {
       const auto n = static_cast<std::int32_t>(v.size());
       out != nullptr ? affichertab(v.data(), n, *out) : affichertab(v.data(), n);
     },
     asGiven, [](const auto& v) { return expectedDisplay(v).size(); }, false, true},
};

class ThreadStackTest : public ::testing::TestWithParam<StackCase> {
 protected:
  // Runs the call on a thread with the promised stack and checks what it did.
  void runWithPromisedStack(std::ostream* out) {
    const std::vector<std::int64_t> input = GetParam().prepare(makeInput(Shape::Random, GetParam().length));
    std::vector<std::int64_t> values = input;
    runOnThreadWithStack(kPromisedStack, [&] { GetParam().call(values, out); });
    EXPECT_EQ(values, GetParam().sorts ? sortedCopy(input) : input);
    expectedBytes_ = GetParam().outputBytes(input);
  }

  std::size_t expectedBytes_ = 0;
};

TEST_P(ThreadStackTest, RunsOnThePromisedStackWritingToAStream) {
  CountingBuffer counter;
  std::ostream out(&counter);
  runWithPromisedStack(&out);
  EXPECT_EQ(counter.count(), expectedBytes_);
}

INSTANTIATE_TEST_SUITE_P(EveryCall, ThreadStackTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The calls that write, writing to std::cout, whose buffer takes its own share of the stack.
class ThreadStackStdoutTest : public ThreadStackTest {};

TEST_P(ThreadStackStdoutTest, RunsOnThePromisedStackWritingToStandardOutput) {
  StdoutCapture capture;
  runWithPromisedStack(nullptr);
  EXPECT_EQ(capture.finish().size(), expectedBytes_);
}

std::vector<StackCase> casesThatWrite() {
  std::vector<StackCase> cases;
  for (const StackCase& stackCase : kCases) {
    if (stackCase.writes) {
      cases.push_back(stackCase);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryCallThatWrites, ThreadStackStdoutTest, ::testing::ValuesIn(casesThatWrite()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
