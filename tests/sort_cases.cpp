#include "sort_cases.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <utility>

namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;

struct Shape {
  const char* name;
  std::function<std::int64_t(std::size_t index, std::size_t size, std::mt19937_64& random)> element;
};

std::vector<Shape> shapes() {
  return {
      {"random",
       [](std::size_t, std::size_t, std::mt19937_64& random) {
         return std::uniform_int_distribution<std::int64_t>(Int64Limits::min(), Int64Limits::max())(random);
       }},
      {"ascending",
       [](std::size_t i, std::size_t, std::mt19937_64&) { return static_cast<std::int64_t>(i) - 3; }},
      {"descending", [](std::size_t i, std::size_t size,
                        std::mt19937_64&) { return static_cast<std::int64_t>(size - i) - 3; }},
      {"all_equal", [](std::size_t, std::size_t, std::mt19937_64&) { return std::int64_t{7}; }},
      {"few_distinct",
       [](std::size_t, std::size_t, std::mt19937_64& random) {
         return std::uniform_int_distribution<std::int64_t>(-2, 2)(random);
       }},
      {"extremes",
       [](std::size_t, std::size_t, std::mt19937_64& random) {
         constexpr std::int64_t kChoices[] = {Int64Limits::min(),    Int64Limits::max(), -1, 0, 1,
                                              Int64Limits::min() + 1};
         return kChoices[std::uniform_int_distribution<std::size_t>(0, std::size(kChoices) - 1)(random)];
       }},
  };
}

}  // namespace

std::vector<SortCase> sortCases() {
  std::vector<SortCase> cases = {{"sample", {3, 2, 5, 1, 4}}};
  std::mt19937_64 random(20261221);
  for (const Shape& shape : shapes()) {
    for (const std::size_t size : {0UL, 1UL, 2UL, 3UL, 4UL, 5UL, 16UL, 17UL, 64UL, 255UL, 1000UL}) {
      std::vector<std::int64_t> values(size);
      for (std::size_t i = 0; i < size; ++i) {
        values[i] = shape.element(i, size, random);
      }
      cases.push_back({std::string(shape.name) + "_" + std::to_string(size), std::move(values)});
    }
  }
  return cases;
}

std::vector<std::int64_t> sortedCopy(std::vector<std::int64_t> values) {
  std::sort(values.begin(), values.end());
  return values;
}

GuardedArray::GuardedArray(const std::vector<std::int64_t>& values)
    : storage_(values.size() + 2 * kGuards, kGuardValue) {
  std::copy(values.begin(), values.end(), data());
}

std::vector<std::int64_t> GuardedArray::values() const {
  return {storage_.begin() + kGuards, storage_.end() - kGuards};
}

bool GuardedArray::guardsIntact() const {
  const auto isGuard = [](std::int64_t value) { return value == kGuardValue; };
  return std::all_of(storage_.begin(), storage_.begin() + kGuards, isGuard) &&
         std::all_of(storage_.end() - kGuards, storage_.end(), isGuard);
}
