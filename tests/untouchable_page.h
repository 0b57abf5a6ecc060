#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// A page of memory that can be neither read nor written: an array placed there shows any access
// as a crash.
class UntouchablePage {
 public:
  UntouchablePage()
      : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        page_(mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
    if (page_ == MAP_FAILED) {
      throw std::runtime_error("cannot map a page");
    }
  }
  ~UntouchablePage() { munmap(page_, size_); }
  UntouchablePage(const UntouchablePage&) = delete;
  UntouchablePage& operator=(const UntouchablePage&) = delete;

  std::int64_t* array() const { return static_cast<std::int64_t*>(page_); }

 private:
  std::size_t size_;
  void* page_;
};
