#pragma once

#include <cstddef>
#include <cstdint>

// In-place sorts of arrays of signed 64-bit integers into non-decreasing order.

// Sorts A[0, n) by straight insertion; stable, allocates nothing, writes nothing.
void triInsertion(std::int64_t* A, std::size_t n);
