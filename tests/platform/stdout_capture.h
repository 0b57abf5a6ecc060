#pragma once

#include <string>

#include "file_size_limit.h"
#include "temp_file.h"

// Points file descriptor 1 at a temporary file for the capture's lifetime, so that everything
// written to standard output, through any layer, is caught byte for byte. Meanwhile no file may
// grow past the capture bound: a write past it fails, and finish() throws CaptureOverflow.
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
  FileSizeLimit limit_;
  int savedFd_ = -1;
};
