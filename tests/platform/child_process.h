#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where a child's standard output goes.
enum class ChildOutput {
  Captured,    // a file, read back after the run
  DeviceFull,  // a device on which every write fails for want of space (/dev/full)
  Closed,      // nowhere: the child starts with no standard output
};

struct ChildOptions {
  std::string input;  // what the child's standard input holds, then its end
  ChildOutput output = ChildOutput::Captured;
  std::vector<std::string> environment;  // NAME=value entries added to the test's own
  // The largest file the child may write, in bytes, or 0 for the capture bound; a write past it
  // fails (EFBIG) instead of ending the child. See fileSizeLimitMissing().
  std::size_t fileSizeLimit = 0;
};

struct ChildRun {
  int exitStatus = -1;  // -1 unless the child exited by itself
  std::string out;
  std::string err;
  std::string inputLeft;  // what the child left unread of its standard input
};

// Starts command[0], found as the system finds programs, with the other words as its
// arguments, and waits for it to end. Throws std::runtime_error when it cannot start it.
ChildRun runChild(const std::vector<std::string>& command, const ChildOptions& options);

// Why ChildOutput::DeviceFull cannot be had here, or empty when it can.
std::string deviceFullMissing();

// Why ChildOptions::fileSizeLimit cannot be had here, or empty when it can.
std::string fileSizeLimitMissing();
