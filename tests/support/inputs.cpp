/*
 * Builds inputs from a generator seeded anew on each call, so equal arguments repeat the same
 * elements. Values are drawn or fixed one by one first, and the two ordered shapes are sorted
 * afterwards. sortedCopy gives the order to compare a sort's result with.
 */
#include "inputs.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;

std::int64_t anyValue(std::mt19937_64& random) {
  return std::uniform_int_distribution<std::int64_t>(Int64Limits::min(), Int64Limits::max())(random);
}

}  // namespace

std::string_view shapeName(Shape shape) {
  switch (shape) {
    case Shape::Random:
      return "random";
    case Shape::Ascending:
      return "ascending";
    case Shape::Descending:
      return "descending";
    case Shape::AllEqual:
      return "all_equal";
    case Shape::FewDistinct:
      return "few_distinct";
    case Shape::Extremes:
      return "extremes";
  }
  // Reached only by a value that is none of the enumerators.
  return "unknown";
}

std::vector<std::int64_t> makeInput(Shape shape, std::size_t n, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  constexpr std::int64_t kExtremes[] = {Int64Limits::min(), Int64Limits::min() + 1, -1, 0, 1,
                                        Int64Limits::max()};
  std::vector<std::int64_t> values(n);
  for (std::int64_t& value : values) {
    switch (shape) {
      case Shape::AllEqual:
        value = 7;
        break;
      case Shape::FewDistinct:
        value = std::uniform_int_distribution<std::int64_t>(-2, 2)(random);
        break;
      case Shape::Extremes:
        // Both bounds of the distribution are inclusive, hence the - 1: six entries give indexes 0
        // to 5.
        value = kExtremes[std::uniform_int_distribution<std::size_t>(0, std::size(kExtremes) - 1)(random)];
        break;
      // Random, Ascending and Descending all draw here, so for one seed and length they hold the
      // same elements in different orders.
      default:
        value = anyValue(random);
        break;
    }
  }
  if (shape == Shape::Ascending) {
    std::sort(values.begin(), values.end());
  } else if (shape == Shape::Descending) {
    std::sort(values.begin(), values.end(), std::greater<>());
  }
  return values;
}

std::vector<std::int64_t> sortedCopy(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  return values;
}
