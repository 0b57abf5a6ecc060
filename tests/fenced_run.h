#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Room for a run of elements between two pages that cannot be touched. A run placed against the
// end of the room shows a read past its last element as a crash; placed against the start, a
// read before its first. An empty run placed either way may not be read at all.
class FencedRun {
 public:
  enum class Fence { AfterLast, BeforeFirst };

  explicit FencedRun(std::size_t capacity)
      : pageSize_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        roomBytes_((capacity * sizeof(std::int64_t) + pageSize_ - 1) / pageSize_ * pageSize_),
        mapping_(mmap(nullptr, roomBytes_ + 2 * pageSize_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {
    if (mapping_ == MAP_FAILED) {
      throw std::runtime_error("cannot map a fenced run");
    }
    if (roomBytes_ != 0 && mprotect(roomBegin(), roomBytes_, PROT_READ | PROT_WRITE) != 0) {
      munmap(mapping_, roomBytes_ + 2 * pageSize_);
      throw std::runtime_error("cannot open a fenced run's room");
    }
  }
  ~FencedRun() { munmap(mapping_, roomBytes_ + 2 * pageSize_); }
  FencedRun(const FencedRun&) = delete;
  FencedRun& operator=(const FencedRun&) = delete;

  // Copies the values into the room against the given fence and returns where they start.
  const std::int64_t* place(const std::vector<std::int64_t>& values, Fence fence) {
    if (values.size() * sizeof(std::int64_t) > roomBytes_) {
      throw std::length_error("the run does not fit in its room");
    }
    auto* const begin = static_cast<std::int64_t*>(roomBegin());
    std::int64_t* const first =
        fence == Fence::BeforeFirst ? begin : begin + roomBytes_ / sizeof(std::int64_t) - values.size();
    std::copy(values.begin(), values.end(), first);
    return first;
  }

 private:
  void* roomBegin() const { return static_cast<char*>(mapping_) + pageSize_; }

  std::size_t pageSize_;
  std::size_t roomBytes_;
  void* mapping_;
};
