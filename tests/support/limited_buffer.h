#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "text_buffer.h"

// An output stream buffer that takes the first `capacity` characters offered to it and then,
// as the caller chooses, refuses the rest (as a full disk does) or throws BufferFull. It counts
// the calls that offer it characters, and their sizes, so that a test sees how a writer hands
// its text over and whether it stopped offering.
class LimitedBuffer : public TextBuffer {
 public:
  enum class WhenFull { Refuse, Throw };

  struct BufferFull : std::runtime_error {
    BufferFull() : std::runtime_error("the buffer is full") {}
  };

  // Room for the sizes of many offers is taken now, so that an offer takes nothing from the heap
  // (where the tests watch it) unless a writer makes more than that many.
  LimitedBuffer(std::size_t capacity, WhenFull whenFull) : capacity_(capacity), whenFull_(whenFull) {
    offerSizes_.reserve(kOffersRecordedWithoutTheHeap);
  }

  [[nodiscard]] const std::string& taken() const { return taken_; }
  [[nodiscard]] std::size_t offers() const { return offerSizes_.size(); }
  // The number of characters of each offer, in order.
  [[nodiscard]] const std::vector<std::size_t>& offerSizes() const { return offerSizes_; }

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    offerSizes_.push_back(static_cast<std::size_t>(count));
    const std::size_t room = capacity_ - taken_.size();
    const auto wanted = static_cast<std::size_t>(count);
    if (wanted > room && whenFull_ == WhenFull::Throw) {
      throw BufferFull();
    }
    const std::size_t takes = wanted < room ? wanted : room;
    taken_.append(text, takes);
    return static_cast<std::streamsize>(takes);
  }

 private:
  static constexpr std::size_t kOffersRecordedWithoutTheHeap = 4096;
  std::size_t capacity_;
  WhenFull whenFull_;
  std::string taken_;
  std::vector<std::size_t> offerSizes_;
};
