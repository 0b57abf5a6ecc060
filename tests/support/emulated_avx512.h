#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The AVX-512 kernel's own lanes and templates, built on SIMDe's portable AVX-512 (Debian's
// libsimde-dev), so that they are tested on any processor: the merge that the AVX-512 kernel
// (tris::detail::avx512::merge) makes of them, element for element, with none of the
// processor's AVX-512 instructions.
void mergeEmulatedAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                         std::int64_t* out);

// Whether this build takes SIMDe's AVX-512; false in a build for a processor with AVX-512, where
// SIMDe cannot be included and the processor's own instructions serve.
bool emulatedAvx512OnSimde();

// The eight 64-bit lanes of a 512-bit register, lane 0 first.
using Lanes8 = std::array<std::int64_t, 8>;

// The instructions that the AVX-512 lanes take under one name in both of their builds (their
// masked load and store, their shuffle of 32-bit elements), applied to arrays of lanes.
struct Avx512Instructions {
  Lanes8 (*maskLoadu)(const Lanes8& fallback, std::uint8_t mask, const std::int64_t* from);
  void (*maskStoreu)(std::int64_t* to, std::uint8_t mask, const Lanes8& values);
  Lanes8 (*shuffleEpi32)(const Lanes8& values, std::uint8_t order);
};

// Those of the lanes built on SIMDe: the stand-ins for what SIMDe lacks.
Avx512Instructions emulatedAvx512Instructions();

// The processor's own, where this build can hold them (x86-64, by GCC or Clang), else null.
// Run only where the processor and its system run AVX-512F.
const Avx512Instructions* nativeAvx512Instructions();
