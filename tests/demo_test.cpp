// The demonstration program, run as a child process with its standard input holding a few bytes,
// so that any read of it shows in what is left.

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo_command.h"

namespace {

constexpr const char* kUnreadInput = "unread input\n";

// How the demo's standard output is buffered: as the C library chooses (fully, for a file), or
// by line or not at all, as stdbuf sets it.
enum class Buffering { Default, Line, None };

// Returns the command that runs the demo with the given buffering and arguments. stdbuf works by
// preloading a library, which a statically linked program never loads, so the stdbuf cases run
// the demo's dynamically linked build.
std::vector<std::string> demoCommand(const std::vector<std::string>& arguments, Buffering buffering) {
  std::vector<std::string> words;
  if (buffering != Buffering::Default) {
    words = {kStdbufPath, buffering == Buffering::Line ? "-oL" : "-o0"};
  }
  const std::vector<std::string> emulator = emulatorWords();
  words.insert(words.end(), emulator.begin(), emulator.end());
  words.emplace_back(buffering == Buffering::Default ? kDemoPath : kDynamicDemoPath);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

ChildRun runDemo(const std::vector<std::string>& arguments, ChildOutput output = ChildOutput::Captured,
                 Buffering buffering = Buffering::Default) {
  ChildOptions options{kUnreadInput, output, {}};
  if (buffering != Buffering::Default) {
    // stdbuf preloads a library of its own, which AddressSanitizer would refuse to run after.
    options.environment.emplace_back("ASAN_OPTIONS=verify_asan_link_order=0");
  }
  return runChild(demoCommand(arguments, buffering), options);
}

constexpr const char* kDemoOutput =
    "3 \n2 \n5 \n1 \n4 \n"
    "\n"
    "1 \n2 \n3 \n4 \n5 \n";

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const ArgumentsCase& arguments, std::ostream* out) { *out << arguments.name; }

class DemoArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

// The same bytes on every system: "\n" ends each line, on Windows too.
TEST_P(DemoArgumentsTest, PrintsTheSampleBeforeAndAfterSortingAndSucceeds) {
  const ChildRun run = runDemo(GetParam().arguments);
  EXPECT_EQ(run.out, kDemoOutput);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.inputLeft, kUnreadInput);
}

INSTANTIATE_TEST_SUITE_P(Arguments, DemoArgumentsTest,
                         ::testing::Values(ArgumentsCase{"none", {}}, ArgumentsCase{"help", {"--help"}},
                                           ArgumentsCase{"several", {"-x", "5", "", "4 3 2 1"}}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FailedOutputCase {
  const char* name;
  ChildOutput output;
  Buffering buffering;
  const char* expectedError;
};

void PrintTo(const FailedOutputCase& failure, std::ostream* out) { *out << failure.name; }

constexpr const char* kDeviceFull = "tris-demo: write error: No space left on device\n";
constexpr const char* kClosed = "tris-demo: write error: Bad file descriptor\n";

class DemoOutputFailureTest : public ::testing::TestWithParam<FailedOutputCase> {};

TEST_P(DemoOutputFailureTest, ReportsTheLostOutputAndFails) {
  if (GetParam().output == ChildOutput::DeviceFull && !deviceFullMissing().empty()) {
    GTEST_SKIP() << deviceFullMissing();
  }
  if (GetParam().buffering != Buffering::Default && kStdbufPath[0] == '\0') {
    GTEST_SKIP() << kStdbufMissing;
  }
  const ChildRun run = runDemo({}, GetParam().output, GetParam().buffering);
  EXPECT_EQ(run.err, GetParam().expectedError);
  EXPECT_EQ(run.exitStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DemoOutputFailureTest,
    ::testing::Values(
        FailedOutputCase{"device_full", ChildOutput::DeviceFull, Buffering::Default, kDeviceFull},
        // The first write fails, long before the last flush: its reason is kept.
        FailedOutputCase{"device_full_line_buffered", ChildOutput::DeviceFull, Buffering::Line, kDeviceFull},
        FailedOutputCase{"device_full_unbuffered", ChildOutput::DeviceFull, Buffering::None, kDeviceFull},
        FailedOutputCase{"closed", ChildOutput::Closed, Buffering::Default, kClosed},
        FailedOutputCase{"closed_unbuffered", ChildOutput::Closed, Buffering::None, kClosed}),
    [](const auto& test) { return std::string(test.param.name); });

// The output fails part-way, at its thirteenth byte, past the largest file the demo may write:
// the first twelve bytes land, and the reason of the first write that failed is the one told.
TEST(DemoOutputFailure, ReportsTheReasonOfAWriteThatFailsPartWay) {
  if (!fileSizeLimitMissing().empty()) {
    GTEST_SKIP() << fileSizeLimitMissing();
  }
  for (const Buffering buffering : {Buffering::Default, Buffering::Line}) {
    if (buffering != Buffering::Default && kStdbufPath[0] == '\0') {
      std::cout << "[ SKIPPED  ] the line-buffered case: " << kStdbufMissing << '\n';
      ::testing::Test::RecordProperty("skipped_case", kStdbufMissing);
      continue;
    }
    SCOPED_TRACE(buffering == Buffering::Default ? "buffered" : "line-buffered");
    ChildOptions options{kUnreadInput, ChildOutput::Captured, {"ASAN_OPTIONS=verify_asan_link_order=0"}, 12};
    const ChildRun run = runChild(demoCommand({}, buffering), options);
    EXPECT_EQ(run.out, "3 \n2 \n5 \n1 \n");
    EXPECT_EQ(run.err, "tris-demo: write error: File too large\n");
    EXPECT_EQ(run.exitStatus, 1);
  }
}

}  // namespace
