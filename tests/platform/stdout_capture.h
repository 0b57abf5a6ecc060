#pragma once

#include <string>

#include "temp_file.h"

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

  TempFile capture_;
  int savedFd_ = -1;
};
