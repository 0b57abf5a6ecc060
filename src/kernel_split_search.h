#pragma once

// The split search, by which a merge divides into parts that merge independently.

#include <cstddef>
#include <cstdint>

namespace tris::detail {

// Returns how many of the first `count` elements of the front-to-back merge of left[0, n1) and
// right[0, n2) come from the left run; count <= n1 + n2. The output's parts before and after that
// point then merge independently of each other.
std::size_t leftShareOfFirst(std::size_t count, const std::int64_t* left, std::size_t n1,
                             const std::int64_t* right, std::size_t n2);

}  // namespace tris::detail
