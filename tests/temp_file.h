#pragma once

#include <string>

// An anonymous temporary file, open for reading and writing, removed when closed.
class TempFile {
 public:
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  // Everything written to the file so far.
  [[nodiscard]] std::string contents() const;

 private:
  int fd_;
};

// Reads fd to its end.
std::string readAll(int fd);
