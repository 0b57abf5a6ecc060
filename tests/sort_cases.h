#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One input of the sorting tables: a readable name (used in test names) and its elements.
struct SortCase {
  std::string name;
  std::vector<std::int64_t> values;
};

// The sample of the demonstration, then every input shape crossed with a range of sizes.
std::vector<SortCase> sortCases();

// Shown by GoogleTest in place of a byte dump of the case.
inline void PrintTo(const SortCase& sortCase, std::ostream* out) { *out << sortCase.name; }
