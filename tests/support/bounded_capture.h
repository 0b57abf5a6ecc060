#pragma once

#include <cstddef>
#include <ios>
#include <ostream>
#include <stdexcept>
#include <string>

#include "text_buffer.h"

// Every capture of what a test writes, to memory or to a file, stops at this many bytes: well
// above the longest text a test makes (the trace of 2^20 elements, 56 MB), and low enough that a
// writer that never ends fills neither the memory nor the temporary folder before its test's
// timeout ends it.
inline constexpr std::size_t kCaptureBound = std::size_t{128} << 20;

// Thrown when a capture that reached its bound is read.
struct CaptureOverflow : std::length_error {
  explicit CaptureOverflow(const std::string& what)
      : std::length_error("the capture of " + what + " reached its bound of " +
                          std::to_string(kCaptureBound) + " bytes: the code under test wrote without end") {}
};

// A stream buffer that keeps what it is offered in memory, up to kCaptureBound bytes. Past the
// bound it takes nothing more, so that the stream writing to it goes bad.
class BoundedStringBuffer : public TextBuffer {
 public:
  // What was written; throws CaptureOverflow when the bound was reached.
  [[nodiscard]] const std::string& text() const {
    if (text_.size() >= kCaptureBound) {
      throw CaptureOverflow("a stream's output");
    }
    return text_;
  }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    const std::size_t room = kCaptureBound - text_.size();
    const std::size_t takes = static_cast<std::size_t>(count) < room ? static_cast<std::size_t>(count) : room;
    text_.append(text, takes);
    return static_cast<std::streamsize>(takes);
  }

 private:
  std::string text_;
};

// An output stream whose text stays in memory, within the capture bound: std::ostringstream's
// part in the tests.
class CaptureStream : public std::ostream {
 public:
  CaptureStream() : std::ostream(nullptr) { rdbuf(&buffer_); }
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;

  // What was written; throws CaptureOverflow when the bound was reached.
  [[nodiscard]] std::string str() const { return buffer_.text(); }

 private:
  BoundedStringBuffer buffer_;
};
