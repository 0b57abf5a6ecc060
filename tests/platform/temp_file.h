#pragma once

#include <filesystem>
#include <string>

// A new, empty file in the system's temporary folder, open for reading and writing through a
// file descriptor. Its name is gone from the folder as soon as it is made (on Windows, once the
// file is closed), so that the file goes with the process however the process ends: when the
// object goes, or when a test's timeout kills it.
class TempFile {
 public:
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  // Everything written to the file so far. Throws CaptureOverflow when it holds the capture
  // bound or more: the code that wrote it wrote without end.
  [[nodiscard]] std::string contents() const;

 private:
  int fd_ = -1;
};
