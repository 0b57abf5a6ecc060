#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

// Returns what the display must write for these values: each as std::to_chars writes it, then " \n".
inline std::string expectedDisplay(const std::vector<std::int64_t>& values) {
  std::string text;
  for (const std::int64_t value : values) {
    std::array<char, 24> digits{};
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
    text += " \n";
  }
  return text;
}
