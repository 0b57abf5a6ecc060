#include "utils.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <iostream>

namespace {

// Longest line: "-9223372036854775808" (20 characters), a space and a newline.
constexpr std::size_t kLongestLine = 22;

// Lines are formatted into a block of this size and handed to the stream a block at a time.
constexpr std::size_t kBlockSize = 4096;

}  // namespace

void affichertab(const std::int64_t* A, std::int32_t n) {
  std::array<char, kBlockSize> block;  // only the part before end is ever read
  char* const begin = block.data();
  char* const limit = begin + block.size();
  char* end = begin;
  for (std::int32_t i = 0; i < n; ++i) {
    if (static_cast<std::size_t>(limit - end) < kLongestLine) {
      std::cout.write(begin, end - begin);
      end = begin;
    }
    end = std::to_chars(end, limit, A[i]).ptr;
    *end++ = ' ';
    *end++ = '\n';
  }
  if (end != begin) {
    std::cout.write(begin, end - begin);
  }
}
