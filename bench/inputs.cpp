/*
 * Fills benchmark and test arrays from a seeded generator, then orders them for the sorted and
 * reversed shapes.
 */
#include "inputs.h"

#include <algorithm>
#include <limits>
#include <random>

std::string_view shapeName(Shape shape) {
  switch (shape) {
    case Shape::Random:
      return "random";
    case Shape::Sorted:
      return "sorted";
    case Shape::Reversed:
      return "reversed";
    case Shape::FewDistinct:
      return "few_distinct";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}

std::vector<std::int64_t> makeInput(Shape shape, std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<std::int64_t> anyValue(std::numeric_limits<std::int64_t>::min(),
                                                       std::numeric_limits<std::int64_t>::max());
  std::uniform_int_distribution<std::int64_t> fewValues(0, 3);
  std::vector<std::int64_t> values(n);
  for (std::int64_t& value : values) {
    // One draw per element, so for one seed and n the random, sorted and reversed shapes hold the
    // same elements in different orders.
    value = shape == Shape::FewDistinct ? fewValues(random) : anyValue(random);
  }
  if (shape == Shape::Sorted) {
    std::sort(values.begin(), values.end());
  } else if (shape == Shape::Reversed) {
    std::sort(values.begin(), values.end(), std::greater<>());
  }
  return values;
}
