#pragma once

#include <cstddef>
#include <cstdint>

// The vector merge kernel, in AVX2 registers. It is built for x86-64 by compilers that take
// [[gnu::target]] and __builtin_cpu_supports (GCC and Clang, MinGW's included), unless
// TRIS_NO_VECTOR_MERGE is defined; elsewhere these functions say it is absent.

namespace tris::detail {

// Whether this build of the library holds the vector kernel at all.
bool vectorMergeBuilt() noexcept;

// Whether the vector kernel is built in and this processor can run it.
bool vectorMergeAvailable() noexcept;

// Merges left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths, four elements at a time
// in AVX2 registers; parts too short for that go to scalar code. Requires vectorMergeAvailable().
void mergeVector(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out);

}  // namespace tris::detail
