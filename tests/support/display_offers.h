#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <numeric>
#include <vector>

// Returns whether the display handed a text of `total` bytes to its stream as it promises: in offers of
// at most 64 KiB, every one but the last with less room left in its block than the longest line
// takes (22 bytes), and together the whole text.
inline ::testing::AssertionResult keepsTheDisplayHandOver(const std::vector<std::size_t>& offers,
                                                          std::size_t total) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  constexpr std::size_t kLongestLine = 22;
  const std::size_t offered = std::accumulate(offers.begin(), offers.end(), std::size_t{0});
  if (offered != total) {
    return ::testing::AssertionFailure() << "the offers hold " << offered << " bytes of " << total;
  }
  for (std::size_t i = 0; i < offers.size(); ++i) {
    if (offers[i] > kBlock) {
      return ::testing::AssertionFailure() << "offer " << i << " of " << offers[i] << " bytes: over 64 KiB";
    }
    if (i + 1 < offers.size() && offers[i] <= kBlock - kLongestLine) {
      return ::testing::AssertionFailure() << "offer " << i << " of " << offers[i]
                                           << " bytes: handed over with room left for the longest line";
    }
  }
  return ::testing::AssertionSuccess();
}
