#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The shapes of input that the sorts are measured on.
enum class Shape { Random, Sorted, Reversed, FewDistinct };

inline constexpr Shape kShapes[] = {Shape::Random, Shape::Sorted, Shape::Reversed, Shape::FewDistinct};

std::string_view shapeName(Shape shape);

// n elements of the given shape; the same seed gives the same elements.
std::vector<std::int64_t> makeInput(Shape shape, std::size_t n, std::uint64_t seed = 1);
