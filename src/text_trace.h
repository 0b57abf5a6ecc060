#pragma once

// The merge sort's trace lines, and the trace of a short range worked out at compile time.

#include <array>
#include <cstddef>
#include <string_view>

#include "merge_bounds.h"

namespace tris::detail {

// The merge sort's trace lines.
inline constexpr std::string_view kSortDoneLine = "Tri fusion\n";
inline constexpr std::string_view kRangeDoneLine = "Sous Tri fusion\n";
inline constexpr std::string_view kBlocksObtainedLine = "Malloc\n";
inline constexpr std::string_view kRunsCopiedLine = "CopySousTable\n";

// The trace of sorting a range of a given length, at most MaxLength, and where each merge's lines
// begin in it. The recursion splits a range by its length alone, so the text does not depend on
// where the range starts, and each length's text is worked out once, at compile time.
template <std::size_t MaxLength>
struct RangeTrace {
  static constexpr std::size_t kLongest =
      (2 * MaxLength - 1) * kRangeDoneLine.size() +
      (MaxLength - 1) * (kBlocksObtainedLine.size() + kRunsCopiedLine.size());

  std::array<char, kLongest> text{};
  std::size_t size = 0;
  std::array<std::size_t, MaxLength> mergeStarts{};  // offset of each merge's "Malloc" line
  std::size_t merges = 0;

  constexpr void append(std::string_view line) {
    for (const char c : line) {
      text[size++] = c;
    }
  }

  // Follows the recursion of the merge sort over a range of `length` elements.
  constexpr void follow(std::size_t length) {
    if (length >= 2) {
      follow(leftHalfLength(length));
      follow(length - leftHalfLength(length));
      mergeStarts[merges++] = size;
      append(kBlocksObtainedLine);
      append(kRunsCopiedLine);
    }
    append(kRangeDoneLine);
  }

  // Returns the trace written before the merge numbered `merge` (from 0) asked for its blocks.
  [[nodiscard]] constexpr std::string_view before(std::size_t merge) const {
    return {text.data(), mergeStarts[merge]};
  }
  [[nodiscard]] constexpr std::string_view whole() const { return {text.data(), size}; }
};

// Returns the traces of every length from 0 to MaxLength.
template <std::size_t MaxLength>
constexpr std::array<RangeTrace<MaxLength>, MaxLength + 1> rangeTraces() {
  std::array<RangeTrace<MaxLength>, MaxLength + 1> traces{};
  for (std::size_t length = 0; length <= MaxLength; ++length) {
    traces[length].follow(length);
  }
  return traces;
}

}  // namespace tris::detail
