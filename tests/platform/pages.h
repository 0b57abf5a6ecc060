#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Address space of the tests' own, whole pages, whose access the tests set: an array placed
// against a page that cannot be touched shows a stray read or write as a crash, one placed in a
// page that can only be read shows a write. POSIX systems map it with mmap, Windows with
// VirtualAlloc.
class PageRange {
 public:
  enum class Access { None, ReadOnly, ReadWrite };

  // How the pages start out: untouchable, or readable and all zero, every page already mapped
  // (for an array far larger than the machine's memory that is only read).
  enum class Start { Untouchable, ZerosReadOnly };

  // Thrown when the system will not give the address space, or will not change its access.
  struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Reserves `bytes`, rounded up to whole pages. The count is 64 bits wide so that a test on a
  // 32-bit system can ask for more than its address space holds and be refused.
  explicit PageRange(std::uint64_t bytes, Start start = Start::Untouchable);
  ~PageRange();
  PageRange(const PageRange&) = delete;
  PageRange& operator=(const PageRange&) = delete;

  // Sets the access of the whole pages that hold [offset, offset + bytes).
  void setAccess(std::size_t offset, std::size_t bytes, Access access);

  [[nodiscard]] std::byte* data() const { return base_; }
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] std::int64_t* elements() const { return reinterpret_cast<std::int64_t*>(base_); }
  [[nodiscard]] std::size_t elementCapacity() const { return size_ / sizeof(std::int64_t); }

  static std::size_t pageSize();

 private:
  std::byte* base_ = nullptr;
  std::size_t size_ = 0;
};

// `bytes` as a size, when the address space can hold it at all.
bool fitsAddressSpace(std::uint64_t bytes);
