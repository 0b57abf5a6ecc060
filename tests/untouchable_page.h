#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// A page of memory of its own, mapped with the given access.
class MappedPage {
 public:
  explicit MappedPage(int protection)
      : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        page_(mmap(nullptr, size_, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
    if (page_ == MAP_FAILED) {
      throw std::runtime_error("cannot map a page");
    }
  }
  ~MappedPage() { munmap(page_, size_); }
  MappedPage(const MappedPage&) = delete;
  MappedPage& operator=(const MappedPage&) = delete;

  std::int64_t* array() const { return static_cast<std::int64_t*>(page_); }
  std::size_t capacity() const { return size_ / sizeof(std::int64_t); }

 protected:
  void protect(int protection) {
    if (mprotect(page_, size_, protection) != 0) {
      throw std::runtime_error("cannot change a page's access");
    }
  }

 private:
  std::size_t size_;
  void* page_;
};

// A page that can be neither read nor written: an array placed there shows any access as a crash.
class UntouchablePage : public MappedPage {
 public:
  UntouchablePage() : MappedPage(PROT_NONE) {}
};

// A page that holds the given values and can then only be read: a write to it is a crash.
class ReadOnlyPage : public MappedPage {
 public:
  explicit ReadOnlyPage(const std::vector<std::int64_t>& values) : MappedPage(PROT_READ | PROT_WRITE) {
    if (values.size() > capacity()) {
      throw std::length_error("the values do not fit in a page");
    }
    std::copy(values.begin(), values.end(), array());
    protect(PROT_READ);
  }
};
