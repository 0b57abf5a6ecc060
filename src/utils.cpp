// The display: each element in decimal on a line of its own, gathered a block at a time.

#include "utils.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iostream>
#include <ostream>

#include "text_block_writer.h"

namespace {

// Longest line: "-9223372036854775808" (20 characters), a space and a newline.
constexpr std::size_t kLongestLine = 22;

constexpr std::uint32_t kHundredMillion = 100'000'000;

// "00", "01", ..., "99": the two digits of every number below 100, so that a number is written
// two digits per division rather than one.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the two digits of value < 100 at out.
void writePair(char* out, std::uint32_t value) { std::memcpy(out, &kDigitPairs[2 * std::size_t{value}], 2); }

// Number of decimal digits of value < 10^8.
std::size_t digitCount(std::uint32_t value) {
  std::size_t count = 1;
  for (std::uint32_t bound = 10; bound <= value && count < 8; bound *= 10) {
    ++count;
  }
  return count;
}

// Writes value < 10^8 in decimal, without leading zeros; returns the end.
char* writeDigits(char* out, std::uint32_t value) {
  char* const end = out + digitCount(value);
  char* cursor = end;
  while (value >= 100) {
    cursor -= 2;
    writePair(cursor, value % 100);
    value /= 100;
  }
  if (value >= 10) {
    writePair(cursor - 2, value);
  } else {
    cursor[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// Writes value < 10^8 as exactly eight digits, leading zeros included; returns the end.
char* writeEightDigits(char* out, std::uint32_t value) {
  const std::uint32_t high = value / 10'000;
  const std::uint32_t low = value % 10'000;
  writePair(out, high / 100);
  writePair(out + 2, high % 100);
  writePair(out + 4, low / 100);
  writePair(out + 6, low % 100);
  return out + 8;
}

// Writes "value \n", the value as std::to_chars writes it, into at least kLongestLine bytes, and
// returns the end. The magnitude is cut into 8-digit parts, each small enough for 32-bit
// arithmetic, and every part but the first is written with its leading zeros.
char* writeLine(char* out, std::int64_t value) {
  auto magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0 - magnitude;  // also right for the smallest value, whose magnitude is 2^63
  }
  if (magnitude < kHundredMillion) {
    out = writeDigits(out, static_cast<std::uint32_t>(magnitude));
  } else {
    const std::uint64_t high = magnitude / kHundredMillion;
    if (high < kHundredMillion) {
      out = writeDigits(out, static_cast<std::uint32_t>(high));
    } else {
      out = writeDigits(out, static_cast<std::uint32_t>(high / kHundredMillion));
      out = writeEightDigits(out, static_cast<std::uint32_t>(high % kHundredMillion));
    }
    out = writeEightDigits(out, static_cast<std::uint32_t>(magnitude % kHundredMillion));
  }
  *out++ = ' ';
  *out++ = '\n';
  return out;
}

}  // namespace

void affichertab(const std::int64_t* A, std::int32_t n) { affichertab(A, n, std::cout); }

void affichertab(const std::int64_t* A, std::int32_t n, std::ostream& out) {
  tris::detail::BlockWriter lines(out);
  for (std::int32_t i = 0; i < n; ++i) {
    lines.commit(writeLine(lines.roomFor(kLongestLine), A[i]));
  }
  lines.flush();
}
