#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// The sizes of the sorting tables: the empty and one-element arrays, the longest range sorted
// as a short one and the shortest beyond it, and longer ones, up to merges of more than 2048
// elements in all. Short arrangements are covered by every permutation of seven elements.
inline constexpr std::size_t kSortCaseSizes[] = {0, 1, 16, 17, 33, 255, 1000, 5000};

// One input of the sorting tables: a readable name (used in test names) and its elements.
struct SortCase {
  std::string name;
  std::vector<std::int64_t> values;
};

// Returns the sample of the demonstration, then every input shape crossed with a range of sizes.
std::vector<SortCase> sortCases();

// Shown by GoogleTest in place of a byte dump of the case.
inline void PrintTo(const SortCase& sortCase, std::ostream* out) { *out << sortCase.name; }
