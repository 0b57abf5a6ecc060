#include "sort_cases.h"

#include <cstddef>

#include "inputs.h"

std::vector<SortCase> sortCases() {
  std::vector<SortCase> cases = {{"sample", {3, 2, 5, 1, 4}}};
  std::uint64_t seed = 20261221;
  for (const Shape shape : kShapes) {
    for (const std::size_t size :
         {0UL, 1UL, 2UL, 3UL, 4UL, 5UL, 15UL, 16UL, 17UL, 33UL, 64UL, 255UL, 1000UL}) {
      cases.push_back(
          {std::string(shapeName(shape)) + "_" + std::to_string(size), makeInput(shape, size, ++seed)});
    }
  }
  return cases;
}
