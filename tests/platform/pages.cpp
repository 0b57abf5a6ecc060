#include "pages.h"

#include <limits>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// With 4096-byte pages, 1 becomes 4096, while 0 and 4096 stay as they are.
std::size_t roundUpToPages(std::size_t bytes) {
  const std::size_t page = PageRange::pageSize();
  return (bytes + page - 1) / page * page;
}

}  // namespace

// The comparison is made in 64 bits, before any narrowing: on a 32-bit system a count of 2^32 is
// refused instead of turning into 0.
bool fitsAddressSpace(std::uint64_t bytes) {
  // Less a page, so that rounding up to whole pages cannot wrap.
  return bytes <= std::numeric_limits<std::size_t>::max() - PageRange::pageSize();
}

#if defined(_WIN32)

std::size_t PageRange::pageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

PageRange::PageRange(std::uint64_t bytes, Start start) {
  if (!fitsAddressSpace(bytes)) {
    throw Refused("the address space cannot hold " + std::to_string(bytes) + " bytes");
  }
  size_ = roundUpToPages(static_cast<std::size_t>(bytes));
  // Reserved pages cannot be read, so the zeros are committed at once; an untouchable range waits
  // for setAccess to commit what it opens.
  const DWORD type = start == Start::ZerosReadOnly ? MEM_RESERVE | MEM_COMMIT : MEM_RESERVE;
  const DWORD protection = start == Start::ZerosReadOnly ? PAGE_READONLY : PAGE_NOACCESS;
  base_ = static_cast<std::byte*>(VirtualAlloc(nullptr, size_, type, protection));
  if (base_ == nullptr) {
    throw Refused("cannot reserve " + std::to_string(size_) + " bytes of address space");
  }
}

// MEM_RELEASE requires a size of 0 and the base address of the reservation, and frees all of it.
PageRange::~PageRange() { VirtualFree(base_, 0, MEM_RELEASE); }

void PageRange::setAccess(std::size_t offset, std::size_t bytes, Access access) {
  // Widens the range to page borders: with 4096-byte pages, offset 5000 and 100 bytes give first
  // 4096 and length 4096.
  const std::size_t first = offset / pageSize() * pageSize();
  const std::size_t length = roundUpToPages(offset + bytes) - first;
  // MEM_DECOMMIT with a size of 0 at the base address would decommit the entire reservation.
  if (length == 0) {
    return;
  }
  if (access == Access::None) {
    // Decommitting discards the contents, so pages opened again later read as zero.
    if (VirtualFree(base_ + first, length, MEM_DECOMMIT) == 0) {
      throw Refused("cannot take pages back");
    }
    return;
  }
  // Committing pages already committed keeps their contents.
  if (VirtualAlloc(base_ + first, length, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    throw Refused("cannot commit pages");
  }
  // VirtualProtect fails unless it is given somewhere to store the old protection.
  DWORD previous = 0;
  const DWORD protection = access == Access::ReadOnly ? PAGE_READONLY : PAGE_READWRITE;
  if (VirtualProtect(base_ + first, length, protection, &previous) == 0) {
    throw Refused("cannot change the pages' access");
  }
}

#else

std::size_t PageRange::pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

namespace {

// Reserved without backing store: only the pages touched are ever backed.
void* mapPages(std::size_t bytes, int protection, int extraFlags) {
  return mmap(nullptr, bytes, protection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | extraFlags, -1, 0);
}

// Maps readable zeros, every page mapped now rather than one fault at a time. Where the system
// can, the pages are asked for huge and then mapped for reading: each huge page maps one huge
// zero page, far fewer to map than small ones. Elsewhere MAP_POPULATE maps the small zero page
// into every page.
void* mapZerosReadOnly(std::size_t bytes) {
#if defined(MADV_HUGEPAGE) && defined(MADV_POPULATE_READ)
  void* const mapping = mapPages(bytes, PROT_READ, 0);
  if (mapping == MAP_FAILED) {
    return mapping;
  }
  // A system without transparent huge pages refuses the advice and still maps small pages.
  static_cast<void>(madvise(mapping, bytes, MADV_HUGEPAGE));
  if (madvise(mapping, bytes, MADV_POPULATE_READ) == 0) {
    return mapping;
  }
  munmap(mapping, bytes);  // a kernel older than the advice
#endif
  return mapPages(bytes, PROT_READ, MAP_POPULATE);
}

}  // namespace

PageRange::PageRange(std::uint64_t bytes, Start start) {
  if (!fitsAddressSpace(bytes)) {
    throw Refused("the address space cannot hold " + std::to_string(bytes) + " bytes");
  }
  size_ = roundUpToPages(static_cast<std::size_t>(bytes));
  void* const mapping =
      start == Start::ZerosReadOnly ? mapZerosReadOnly(size_) : mapPages(size_, PROT_NONE, 0);
  if (mapping == MAP_FAILED) {
    throw Refused("cannot reserve " + std::to_string(size_) + " bytes of address space");
  }
  base_ = static_cast<std::byte*>(mapping);
}

PageRange::~PageRange() { munmap(base_, size_); }

void PageRange::setAccess(std::size_t offset, std::size_t bytes, Access access) {
  const std::size_t first = offset / pageSize() * pageSize();
  const std::size_t length = roundUpToPages(offset + bytes) - first;
  if (length == 0) {
    return;
  }
  // PROT_NONE keeps the contents, which can be read again once access returns; the Windows branch
  // loses them.
  const int protection = access == Access::None       ? PROT_NONE
                         : access == Access::ReadOnly ? PROT_READ
                                                      : PROT_READ | PROT_WRITE;
  if (mprotect(base_ + first, length, protection) != 0) {
    throw Refused("cannot change the pages' access");
  }
}

#endif
