#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pages.h"

// A page that can be neither read nor written: an array placed there shows any access as a crash.
class UntouchablePage {
 public:
  UntouchablePage() : page_(PageRange::pageSize()) {}

  [[nodiscard]] std::int64_t* array() const { return page_.elements(); }

 private:
  PageRange page_;
};

// A page that holds the given values and can then only be read: a write to it is a crash.
class ReadOnlyPage {
 public:
  explicit ReadOnlyPage(const std::vector<std::int64_t>& values) : page_(PageRange::pageSize()) {
    if (values.size() > page_.elementCapacity()) {
      throw std::length_error("the values do not fit in a page");
    }
    page_.setAccess(0, page_.size(), PageRange::Access::ReadWrite);
    std::copy(values.begin(), values.end(), page_.elements());
    page_.setAccess(0, page_.size(), PageRange::Access::ReadOnly);
  }

  [[nodiscard]] std::int64_t* array() const { return page_.elements(); }

 private:
  PageRange page_;
};

// Room for a run of elements between two pages that cannot be touched. A run placed against the
// end of the room shows a read past its last element as a crash; placed against the start, a
// read before its first. An empty run placed either way may not be read at all. A run placed
// against neither lies in the middle of the room, away from both pages.
class FencedRun {
 public:
  enum class Fence { AfterLast, BeforeFirst, Neither };

  explicit FencedRun(std::size_t capacity)
      : roomBytes_(roundUpToPages(capacity * sizeof(std::int64_t))),
        pages_(std::uint64_t{roomBytes_} + 2 * PageRange::pageSize()) {
    pages_.setAccess(PageRange::pageSize(), roomBytes_, PageRange::Access::ReadWrite);
  }

  // Copies the values into the room against the given fence and returns where they start; they
  // may be written there too.
  std::int64_t* place(const std::vector<std::int64_t>& values, Fence fence) {
    if (values.size() * sizeof(std::int64_t) > roomBytes_) {
      throw std::length_error("the run does not fit in its room");
    }
    auto* const begin = reinterpret_cast<std::int64_t*>(pages_.data() + PageRange::pageSize());
    const std::size_t spare = roomBytes_ / sizeof(std::int64_t) - values.size();
    std::int64_t* const first = fence == Fence::BeforeFirst ? begin
                                : fence == Fence::AfterLast ? begin + spare
                                                            : begin + spare / 2;
    std::copy(values.begin(), values.end(), first);
    return first;
  }

 private:
  static std::size_t roundUpToPages(std::size_t bytes) {
    const std::size_t page = PageRange::pageSize();
    return (bytes + page - 1) / page * page;
  }

  std::size_t roomBytes_;
  PageRange pages_;
};
