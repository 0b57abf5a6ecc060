/*
 * Points descriptor 1 at a temporary file and back again. The constructor keeps a duplicate of the
 * old descriptor; restore(), reached from finish() or the destructor, puts it back, and finish()
 * then reads the file.
 */
#include "stdout_capture.h"

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "bounded_capture.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int kStdoutFd = 1;

void flushStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
}

#if defined(_WIN32)
int duplicate(int fd) { return _dup(fd); }
int duplicateOnto(int fd, int target) { return _dup2(fd, target); }
void closeFd(int fd) { _close(fd); }
// The capture takes the bytes as written: no "\r\n" in place of "\n".
void takeBytesAsWritten(int fd) { _setmode(fd, _O_BINARY); }
#else
int duplicate(int fd) { return dup(fd); }
int duplicateOnto(int fd, int target) { return dup2(fd, target); }
void closeFd(int fd) { close(fd); }
void takeBytesAsWritten(int /*fd*/) {}
#endif

}  // namespace

StdoutCapture::StdoutCapture() : limit_(kCaptureBound) {
  // Text buffered before the capture would otherwise reach the file at a later flush.
  flushStandardOutput();
  savedFd_ = duplicate(kStdoutFd);
  if (savedFd_ < 0) {
    throw std::runtime_error("cannot duplicate standard output");
  }
  if (duplicateOnto(capture_.fd(), kStdoutFd) < 0) {
    // A constructor that throws runs no destructor, so the duplicate is closed here.
    closeFd(savedFd_);
    throw std::runtime_error("cannot redirect standard output");
  }
  takeBytesAsWritten(kStdoutFd);
}

StdoutCapture::~StdoutCapture() { restore(); }

void StdoutCapture::restore() {
  // After finish() the descriptor is -1, and the destructor's call does nothing.
  if (savedFd_ < 0) {
    return;
  }
  // Bytes still buffered belong to the capture, so they go out before the switch.
  flushStandardOutput();
  duplicateOnto(savedFd_, kStdoutFd);
  closeFd(savedFd_);
  savedFd_ = -1;
}

std::string StdoutCapture::finish() {
  restore();
  return capture_.contents();
}
