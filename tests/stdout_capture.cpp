#include "stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace {

void flushStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
}

}  // namespace

StdoutCapture::StdoutCapture() {
  flushStandardOutput();
  char path[] = "/tmp/tris-stdout-XXXXXX";
  captureFd_ = mkstemp(path);
  if (captureFd_ < 0) {
    throw std::runtime_error("cannot create a capture file");
  }
  unlink(path);
  savedFd_ = dup(STDOUT_FILENO);
  if (savedFd_ < 0 || dup2(captureFd_, STDOUT_FILENO) < 0) {
    throw std::runtime_error("cannot redirect standard output");
  }
}

StdoutCapture::~StdoutCapture() {
  restore();
  if (captureFd_ >= 0) {
    close(captureFd_);
  }
}

void StdoutCapture::restore() {
  if (savedFd_ < 0) {
    return;
  }
  flushStandardOutput();
  dup2(savedFd_, STDOUT_FILENO);
  close(savedFd_);
  savedFd_ = -1;
}

std::string StdoutCapture::finish() {
  restore();
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  off_t offset = 0;
  while ((got = pread(captureFd_, chunk, sizeof chunk, offset)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}
