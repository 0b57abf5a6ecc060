#pragma once

// The instructions of the AVX-512 lanes that SIMDe's portable AVX-512 lacks, under one name in
// both builds of the lanes: the processor's own masked load, masked store and shuffle of 32-bit
// elements, or, where the lanes are built on SIMDe, stand-ins that take the same arguments and
// honour them lane by lane. So every mask and immediate that the lanes compute runs in the
// emulated tests as it runs on the processor.
//
// Only avx512_lanes.h reads this header. It says which of the two builds this is
// (TRIS_AVX512_ON_SIMDE).

#include <array>
#include <cstddef>
#include <cstdint>

#include "compiler.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

#if TRIS_AVX512_ON_SIMDE

using LaneMask = simde__mmask8;  // a bit per lane, lane 0 the lowest
using Lanes = std::array<std::int64_t, 8>;

inline bool inMask(LaneMask mask, std::size_t lane) {
  return ((static_cast<unsigned>(mask) >> lane) & 1U) != 0;
}

// Lane i from from[i] where the mask has bit i, else from `fallback`; reads from[i] nowhere else.
inline __m512i maskLoadu(__m512i fallback, LaneMask mask, const std::int64_t* from) {
  Lanes lanes{};
  _mm512_storeu_si512(lanes.data(), fallback);
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    if (inMask(mask, lane)) {
      lanes[lane] = from[lane];
    }
  }
  return _mm512_loadu_si512(lanes.data());
}

// Lane i to to[i] where the mask has bit i; writes to[i] nowhere else.
inline void maskStoreu(std::int64_t* to, LaneMask mask, __m512i values) {
  Lanes lanes{};
  _mm512_storeu_si512(lanes.data(), values);
  for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
    if (inMask(mask, lane)) {
      to[lane] = lanes[lane];
    }
  }
}

// In each 128-bit block, 32-bit element j of the result is the block's element (Order >> 2j) & 3,
// the elements of a lane counted from its low half. Taken as 64-bit lanes and their halves, so
// that the result does not hang on the byte order of the machine that runs it.
template <int Order>
__m512i shuffleEpi32(__m512i values) {
  static_assert(Order >= 0 && Order < 256);
  Lanes source{};
  _mm512_storeu_si512(source.data(), values);
  const auto element = [&](std::size_t block, std::size_t index) {
    const auto lane = static_cast<std::uint64_t>(source[2 * block + index / 2]);
    return index % 2 == 0 ? lane & 0xffff'ffffU : lane >> 32;
  };
  Lanes result{};
  for (std::size_t lane = 0; lane < result.size(); ++lane) {
    const std::size_t block = lane / 2;
    const std::size_t low = 2 * (lane % 2);
    const auto pick = [&](std::size_t j) { return (static_cast<unsigned>(Order) >> (2 * j)) & 3U; };
    result[lane] = static_cast<std::int64_t>(element(block, pick(low)) | element(block, pick(low + 1)) << 32);
  }
  return _mm512_loadu_si512(result.data());
}

#else

using LaneMask = __mmask8;  // a bit per lane, lane 0 the lowest

TRIS_ALWAYS_INLINE __m512i maskLoadu(__m512i fallback, LaneMask mask, const std::int64_t* from) {
  return _mm512_mask_loadu_epi64(fallback, mask, from);
}

TRIS_ALWAYS_INLINE void maskStoreu(std::int64_t* to, LaneMask mask, __m512i values) {
  _mm512_mask_storeu_epi64(to, mask, values);
}

template <int Order>
TRIS_ALWAYS_INLINE __m512i shuffleEpi32(__m512i values) {
  return _mm512_shuffle_epi32(values, static_cast<_MM_PERM_ENUM>(Order));
}

#endif

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
