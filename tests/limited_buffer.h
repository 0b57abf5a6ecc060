#pragma once

#include <cstddef>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

// An output stream buffer that takes the first `capacity` characters offered to it and then,
// as the caller chooses, refuses the rest (as a full disk does) or throws BufferFull. It counts
// the calls that offer it characters, and their sizes, so that a test sees how a writer hands
// its text over and whether it stopped offering.
class LimitedBuffer : public std::streambuf {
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

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char character = traits_type::to_char_type(c);
    return xsputn(&character, 1) == 1 ? c : traits_type::eof();
  }

 private:
  static constexpr std::size_t kOffersRecordedWithoutTheHeap = 4096;
  std::size_t capacity_;
  WhenFull whenFull_;
  std::string taken_;
  std::vector<std::size_t> offerSizes_;
};
