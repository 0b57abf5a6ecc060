#pragma once

#include <filesystem>
#include <string>

// A new, empty file in the system's temporary folder, open for reading and writing through a
// file descriptor; closed, then removed, when the object goes.
class TempFile {
 public:
  TempFile();
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  // Everything written to the file so far, read through its name.
  [[nodiscard]] std::string contents() const;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};
