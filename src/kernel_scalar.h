#pragma once

// The scalar merge kernel, which serves every length, every processor and every build.

#include <cstddef>
#include <cstdint>

namespace tris::detail {

// Merges left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths, with scalar code. A short
// merge is one two-ended merge, with two chains of comparisons. A longer one is split at the
// middle of its output into two such merges, four chains in all.
void mergeScalar(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out);

}  // namespace tris::detail
