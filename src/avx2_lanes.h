#pragma once

// The AVX2 lane primitives of the vector merge kernel: loads and stores, the compare-exchanges
// of lanes, the sort of four lanes, and the choices made without a branch.
// Included by merge_avx2.cpp alone, and only where it builds the vector kernel: x86-64, by GCC or
// Clang. Every function that touches a register is compiled for AVX2 alone, so that the rest of
// the program runs on any x86-64 processor.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace tris::detail {

// Four elements in one 256-bit register, lane 0 first.
using Lanes = __m256i;

[[gnu::target("avx2")]] inline Lanes loadLanes(const std::int64_t* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

[[gnu::target("avx2")]] inline void storeLanes(std::int64_t* to, Lanes lanes) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), lanes);
}

// The element in one lane, 0 to 3.
[[gnu::target("avx2")]] inline std::int64_t laneOf(Lanes lanes, std::size_t lane) {
  const __m128i half = lane < 2 ? _mm256_castsi256_si128(lanes) : _mm256_extracti128_si256(lanes, 1);
  return lane % 2 == 0 ? _mm_cvtsi128_si64(half) : _mm_extract_epi64(half, 1);
}

// Writes lanes 0 to count - 1, fewer than four, to to[0, count): the last, partial store of a merge.
[[gnu::target("avx2")]] inline void storeFirstLanes(std::int64_t* to, Lanes lanes, std::size_t count) {
  for (std::size_t lane = 0; lane < count; ++lane) {
    to[lane] = laneOf(lanes, lane);
  }
}

// Lane 3 to lane 0, 2 to 1, 1 to 2, 0 to 3: ascending order becomes descending.
[[gnu::target("avx2")]] inline Lanes reversed(Lanes lanes) {
  return _mm256_permute4x64_epi64(lanes, _MM_SHUFFLE(0, 1, 2, 3));
}

// `mask` itself, from where the compiler cannot see where it came from: an empty asm statement
// that may change it. A blend on it is then compiled as written.
[[gnu::target("avx2")]] inline Lanes hiddenMask(Lanes mask) {
  __asm__("" : "+x"(mask));
  return mask;
}

// A comparison's mask, as a step's byte blend takes it. Clang turns a byte blend on the mask of a
// 64-bit comparison into a blend of double-precision lanes, and values then pass between the
// integer and the floating-point units on every level of a step; with the mask hidden it keeps
// the blend. GCC keeps the blend as written, and would lose a little to the hidden mask.
[[gnu::target("avx2")]] inline Lanes blendMask(Lanes mask) {
#if defined(__clang__)
  return hiddenMask(mask);
#else
  return mask;
#endif
}

// A compare-exchange of each lane with its partner, the lane at the same place in `partners`.
// AVX2 has a 64-bit signed comparison but no 64-bit min or max, so each lane compares and then
// chooses: where its bit of `keepLarger` is clear it keeps the smaller of the two, where it is set
// the larger. Equal elements are interchangeable, so a tie may go either way.
[[gnu::target("avx2")]] inline Lanes exchange(Lanes lanes, Lanes partners, Lanes keepLarger) {
  const Lanes greater = _mm256_cmpgt_epi64(lanes, partners);  // all ones where lane > partner
  // Take the partner where it is smaller and the smaller is kept, or larger and the larger is.
  return _mm256_blendv_epi8(lanes, partners, blendMask(_mm256_xor_si256(greater, keepLarger)));
}

// Which lanes keep the larger element of their pair, in the two levels of sortBitonic.
struct SortDirection {
  Lanes halves;  // pairs 0-2 and 1-3
  Lanes pairs;   // pairs 0-1 and 2-3
};

[[gnu::target("avx2")]] inline SortDirection ascending() {
  return {_mm256_setr_epi64x(0, 0, -1, -1), _mm256_setr_epi64x(0, -1, 0, -1)};
}

[[gnu::target("avx2")]] inline SortDirection descending() {
  return {_mm256_setr_epi64x(-1, -1, 0, 0), _mm256_setr_epi64x(-1, 0, -1, 0)};
}

// Sorts four lanes that hold a bitonic sequence (one that rises then falls, or falls then rises)
// in the given direction, by the last two levels of a bitonic merge network of eight.
[[gnu::target("avx2")]] inline Lanes sortBitonic(Lanes lanes, const SortDirection& direction) {
  // Level 2, lane 0 meets lane 2 and lane 1 meets lane 3: the two 128-bit halves are swapped to
  // give each lane its partner (vperm2i128, which some processors run faster than a vpermq).
  // The smaller two go to one half, the larger two to the other.
  lanes = exchange(lanes, _mm256_permute2x128_si256(lanes, lanes, 0x01), direction.halves);
  // Level 3, lane 0 meets lane 1 and lane 2 meets lane 3: the two elements of each 128-bit half
  // are swapped, which needs no move across the halves.
  return exchange(lanes, _mm256_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)), direction.pairs);
}

// `first` if `takeFirst`, else `second`, chosen by arithmetic on the addresses: compilers turn
// the plain conditional into a branch, which mispredicts on every other step of a merge. Clang
// sees through the arithmetic and makes the branch all the same unless the mask's origin is
// hidden from it, which an empty asm statement that may change the mask does; it costs nothing.
inline const std::int64_t* chosen(bool takeFirst, const std::int64_t* first, const std::int64_t* second) {
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  std::uintptr_t all = 0 - static_cast<std::uintptr_t>(takeFirst);  // all ones, or none
  __asm__("" : "+r"(all));
  // NOLINTNEXTLINE(performance-no-int-to-ptr): arithmetic is the point, so that no branch is made
  return reinterpret_cast<const std::int64_t*>(b ^ ((a ^ b) & all));
}
}  // namespace tris::detail
