/*
 * Swaps descriptor 1 with dup and dup2, and puts it back once, from finish or from the destructor,
 * whichever comes first.
 */
#include "stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

void flushStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
}

}  // namespace

StdoutCapture::StdoutCapture() {
  // Text still buffered from before would otherwise be flushed into the capture later.
  flushStandardOutput();
  savedFd_ = dup(STDOUT_FILENO);
  if (savedFd_ < 0) {
    throw std::runtime_error("cannot duplicate standard output");
  }
  if (dup2(capture_.fd(), STDOUT_FILENO) < 0) {
    close(savedFd_);
    throw std::runtime_error("cannot redirect standard output");
  }
}

StdoutCapture::~StdoutCapture() { restore(); }

void StdoutCapture::restore() {
  if (savedFd_ < 0) {
    return;
  }
  flushStandardOutput();
  dup2(savedFd_, STDOUT_FILENO);
  close(savedFd_);
  // Makes a second restore, the destructor's after finish, do nothing.
  savedFd_ = -1;
}

std::string StdoutCapture::finish() {
  restore();
  return capture_.contents();
}
