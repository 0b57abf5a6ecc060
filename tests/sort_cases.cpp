#include "sort_cases.h"

#include <cstddef>

#include "inputs.h"

std::vector<SortCase> sortCases() {
  std::vector<SortCase> cases = {{"sample", {3, 2, 5, 1, 4}}};
  std::uint64_t seed = 20261221;
  for (const Shape shape : kShapes) {
    // The empty and one-element arrays, the longest range sorted as a short one and the shortest
    // beyond it, and longer ones, up to merges of more than 2048 elements in all. Short arrangements
    // are covered by every permutation of seven elements.
    for (const std::size_t size : {0UL, 1UL, 16UL, 17UL, 33UL, 255UL, 1000UL, 5000UL}) {
      cases.push_back(
          {std::string(shapeName(shape)) + "_" + std::to_string(size), makeInput(shape, size, ++seed)});
    }
  }
  return cases;
}
