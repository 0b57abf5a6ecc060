/*
 * Builds the sorting table: one fixed sample, then 6 shapes at 8 sizes, 49 cases.
 */
#include "sort_cases.h"

#include <cstddef>

#include "inputs.h"

std::vector<SortCase> sortCases() {
  std::vector<SortCase> cases = {{"sample", {3, 2, 5, 1, 4}}};
  std::uint64_t seed = 20261221;
  for (const Shape shape : kShapes) {
    for (const std::size_t size : kSortCaseSizes) {
      // Incremented before use, so the first generated case takes seed 20261222.
      cases.push_back(
          {std::string(shapeName(shape)) + "_" + std::to_string(size), makeInput(shape, size, ++seed)});
    }
  }
  return cases;
}
