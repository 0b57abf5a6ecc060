#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The shapes of input that the sorts are checked and measured on.
enum class Shape { Random, Ascending, Descending, AllEqual, FewDistinct, Extremes };

inline constexpr Shape kShapes[] = {Shape::Random,   Shape::Ascending,   Shape::Descending,
                                    Shape::AllEqual, Shape::FewDistinct, Shape::Extremes};

// Returns a name fit for test and benchmark names: "random", "ascending", ...
std::string_view shapeName(Shape shape);

// n elements of the given shape; the same seed gives the same elements.
std::vector<std::int64_t> makeInput(Shape shape, std::size_t n, std::uint64_t seed = 1);

// The reference result: the elements as std::sort orders them.
std::vector<std::int64_t> sortedCopy(std::vector<std::int64_t> values);
