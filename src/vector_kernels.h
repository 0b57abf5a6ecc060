#pragma once

#include <cstddef>
#include <cstdint>

// The vector merge kernels, one per instruction set: the merge of vector_merge.h over that set's
// lanes type. They are built for x86-64 by compilers that take target regions and
// __builtin_cpu_supports (GCC and Clang, MinGW's included), unless TRIS_NO_VECTOR_MERGE is
// defined; elsewhere each says it is absent, and its merge is the scalar kernel's.
//
// Each merge takes left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths; parts too
// short for a register go to scalar code. Each requires that its kernel runs here.

namespace tris::detail {

// AVX2: four elements in a 256-bit register.
bool avx2KernelBuilt() noexcept;
bool avx2KernelRuns() noexcept;  // built in, and this processor and its system run AVX2
void mergeAvx2(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
               std::int64_t* out);

// AVX-512 (its foundation, F, alone): eight elements in a 512-bit register.
bool avx512KernelBuilt() noexcept;
bool avx512KernelRuns() noexcept;  // built in, and this processor and its system run AVX-512F
void mergeAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out);

}  // namespace tris::detail
