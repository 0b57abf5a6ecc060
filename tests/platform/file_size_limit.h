#pragma once

#include <cstddef>
#include <cstdint>

// For its lifetime, limits the size of the files that this process, and the children it starts
// meanwhile, may write, and ignores the signal that a write past the limit would otherwise bring,
// so that such a write fails (EFBIG) and the writer's stream goes bad. Both are inherited by a
// child and kept across its exec. On Windows, which sets no such limit, it does nothing.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  bool active_ = false;  // a limit was set, and the state before it is kept here
  std::uint64_t savedLimit_ = 0;
  void (*savedSignal_)(int) = nullptr;
};
