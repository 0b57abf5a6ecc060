#pragma once

#include <string>

// Points file descriptor 1 at a temporary file for the capture's lifetime, so that everything
// written to standard output, through any layer, is caught byte for byte.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Flushes the streams, restores standard output and returns what was written to it.
  std::string finish();

 private:
  void restore();

  int savedFd_ = -1;
  int captureFd_ = -1;
};
