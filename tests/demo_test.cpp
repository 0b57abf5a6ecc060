#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "temp_file.h"

namespace {

// Where the demo's standard output goes in one run.
enum class Output { Captured, DevFull, Closed };

// How the demo's standard output is buffered: as the C library chooses (fully, for a file), or
// by line or not at all, as stdbuf sets it.
enum class Buffering { Default, Line, None };

struct DemoRun {
  int exitStatus = -1;
  std::string out;
  std::string err;
  std::string stdinLeft;  // what was still unread on standard input after the run
};

// The command that runs the demo with the given buffering and arguments.
std::vector<std::string> demoCommand(const std::vector<std::string>& arguments, Buffering buffering) {
  std::vector<std::string> words;
  if (buffering != Buffering::Default) {
    words = {"stdbuf", buffering == Buffering::Line ? "-oL" : "-o0"};
  }
  words.emplace_back(TRIS_DEMO_PATH);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// Runs the built demo with the given arguments; its standard input is a pipe holding a few
// bytes, so that any read of it shows in what is left.
DemoRun runDemo(const std::vector<std::string>& arguments, Output output = Output::Captured,
                Buffering buffering = Buffering::Default) {
  constexpr const char* kStdinBytes = "unread input\n";
  DemoRun run;
  int stdinPipe[2];
  if (pipe(stdinPipe) != 0) {
    ADD_FAILURE() << "cannot make a pipe for the demo's standard input";
    return run;
  }
  const auto stdinLength = static_cast<ssize_t>(std::char_traits<char>::length(kStdinBytes));
  EXPECT_EQ(write(stdinPipe[1], kStdinBytes, static_cast<std::size_t>(stdinLength)), stdinLength);
  close(stdinPipe[1]);
  const TempFile out;
  const TempFile err;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, stdinPipe[0], STDIN_FILENO);
  switch (output) {
    case Output::Captured:
      posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
      break;
    case Output::DevFull:
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
      break;
    case Output::Closed:
      posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);

  std::vector<std::string> words = demoCommand(arguments, buffering);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  // stdbuf preloads a library of its own, which AddressSanitizer would refuse to run after.
  std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";
  std::vector<char*> environment;
  if (buffering != Buffering::Default) {
    environment.push_back(asanOptions.data());
  }
  for (char** variable = environ; *variable != nullptr; ++variable) {
    environment.push_back(*variable);
  }
  environment.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << "cannot start " << argv[0];
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
  }
  run.stdinLeft = readAll(stdinPipe[0]);
  close(stdinPipe[0]);
  run.out = out.contents();
  run.err = err.contents();
  return run;
}

constexpr const char* kDemoOutput =
    "3 \n2 \n5 \n1 \n4 \n"
    "\n"
    "1 \n2 \n3 \n4 \n5 \n";

class DemoArgumentsTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(DemoArgumentsTest, PrintsTheSampleBeforeAndAfterSortingAndSucceeds) {
  const DemoRun run = runDemo(GetParam());
  EXPECT_EQ(run.out, kDemoOutput);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.stdinLeft, "unread input\n");
}

INSTANTIATE_TEST_SUITE_P(Arguments, DemoArgumentsTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--help"},
                                           std::vector<std::string>{"-x", "5", "", "4 3 2 1"}));

struct FailedOutputCase {
  const char* name;
  Output output;
  Buffering buffering;
  const char* expectedError;
};

void PrintTo(const FailedOutputCase& failure, std::ostream* out) { *out << failure.name; }

constexpr const char* kDeviceFull = "tris-demo: write error: No space left on device\n";

class DemoOutputFailureTest : public ::testing::TestWithParam<FailedOutputCase> {};

TEST_P(DemoOutputFailureTest, ReportsTheLostOutputAndFails) {
  const DemoRun run = runDemo({}, GetParam().output, GetParam().buffering);
  EXPECT_EQ(run.err, GetParam().expectedError);
  EXPECT_EQ(run.exitStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, DemoOutputFailureTest,
    ::testing::Values(
        FailedOutputCase{"device_full", Output::DevFull, Buffering::Default, kDeviceFull},
        // The first write fails, long before the last flush: its reason is kept.
        FailedOutputCase{"device_full_line_buffered", Output::DevFull, Buffering::Line, kDeviceFull},
        FailedOutputCase{"device_full_unbuffered", Output::DevFull, Buffering::None, kDeviceFull},
        FailedOutputCase{"closed", Output::Closed, Buffering::Default,
                         "tris-demo: write error: Bad file descriptor\n"},
        FailedOutputCase{"closed_unbuffered", Output::Closed, Buffering::None,
                         "tris-demo: write error: Bad file descriptor\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
