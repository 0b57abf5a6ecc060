#pragma once

#include <cstdint>

// Prints A[0, n) to standard output, one "value \n" line per element; nothing when n <= 0.
// The lines are formatted into a 64 KiB block on the stack and written through std::cout.
void affichertab(const std::int64_t* A, std::int32_t n);
