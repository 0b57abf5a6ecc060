/*
 * Backs tests with a nameless temporary file and collects a descriptor's bytes into a string.
 */
#include "temp_file.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

TempFile::TempFile() {
  std::string path = "/tmp/tris-test-XXXXXX";
  // mkstemp overwrites the X's in place, so it needs the string's writable buffer.
  fd_ = mkstemp(path.data());
  if (fd_ < 0) {
    throw std::runtime_error("cannot create a temporary file");
  }
  // The open descriptor keeps the nameless file alive until the destructor closes it.
  unlink(path.c_str());
}

TempFile::~TempFile() { close(fd_); }

std::string TempFile::contents() const {
  std::string text;
  std::array<char, 4096> chunk{};
  off_t offset = 0;
  ssize_t got = 0;
  // pread leaves the file offset alone, so later writes through fd_ continue where they stopped.
  while ((got = pread(fd_, chunk.data(), chunk.size(), offset)) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
    offset += got;
  }
  return text;
}

std::string readAll(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  ssize_t got = 0;
  // Unlike contents(), this starts at the current offset and consumes it; on a pipe it blocks
  // until every write end closes.
  while ((got = read(fd, chunk.data(), chunk.size())) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return text;
}
