#pragma once

// The AVX-512 lanes of the vector merge kernel: eight elements in a 512-bit register, and the
// operations that the step merges and the networks ask of a lanes type. They take AVX-512's
// foundation (F) alone: its 64-bit minimum and maximum, its blends under an immediate mask and its
// masked loads and stores are all that the kernel needs. The kernel's source, avx512_kernel.cpp,
// reads them, and the tests build the same lanes too.
//
// Built on SIMDe's portable AVX-512 (Debian's libsimde-dev) instead, the same lanes let the
// kernel's tests run on any processor, in a namespace of their own. The two builds differ in the
// instructions alone: avx512_instructions.h gives what SIMDe lacks under one name in both. The
// includer has read <immintrin.h> first, or SIMDe's AVX-512 with its native aliases and then
// defined TRIS_AVX512_ON_SIMDE as 1.

#if !defined(TRIS_AVX512_ON_SIMDE)
#define TRIS_AVX512_ON_SIMDE 0
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "avx512_instructions.h"
#include "vector_contract.h"
#include "vector_register_sort.h"
#include "vector_wide_lanes.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

struct Avx512Lanes {
  using Register = __m512i;
  static constexpr std::size_t kLanes = 8;
  // A step merge takes two registers a step: a step's chain of levels is long for one register's
  // worth, and the second register's exchanges do not wait on one another.
  using LanesPerStep = WideLanes<Avx512Lanes>;
  using Mask = LaneMask;

  static Register load(const std::int64_t* from) { return _mm512_loadu_si512(from); }

  static void store(std::int64_t* to, Register lanes) { _mm512_storeu_si512(to, lanes); }

  // Writes lanes 0 to count - 1, fewer than eight, to to[0, count): the last, partial store of a
  // merge. The lanes from count on are not written.
  static void storeFirst(std::int64_t* to, Register lanes, std::size_t count) {
    maskStoreu(to, firstLanes(count), lanes);
  }

  // The eight elements of a run from `from` on, those past the run's n elements holding the
  // largest value. Lanes past the end are not read: a masked load does not touch them.
  static Register loadPadded(const std::int64_t* run, std::size_t n, std::size_t from) {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    if (from >= n) {
      return _mm512_set1_epi64(kLargest);
    }
    const std::size_t count = std::min(n - from, kLanes);
    return maskLoadu(_mm512_set1_epi64(kLargest), firstLanes(count), run + from);
  }

  // Lane 7 to lane 0, 6 to 1, and so on: ascending order becomes descending.
  static Register reversed(Register lanes) {
    return _mm512_permutexvar_epi64(_mm512_setr_epi64(7, 6, 5, 4, 3, 2, 1, 0), lanes);
  }

  // The first level of a step's merge: lane i of `descending` meets lane i of `ascending`.
  static Halves<Avx512Lanes> stepHalves(Register descending, Register ascending) {
    return {_mm512_min_epi64(descending, ascending), _mm512_max_epi64(descending, ascending)};
  }

  // A network's compare-exchange of lane i of `low` with lane i of `high`, for every i: `low`
  // keeps the smaller of each pair, `high` the larger.
  static void exchange(Register& low, Register& high) {
    const Register smaller = _mm512_min_epi64(low, high);
    high = _mm512_max_epi64(low, high);
    low = smaller;
  }

  // Sorts a register that holds a bitonic sequence, ascending or descending, level by level.
  template <bool Ascending>
  static Register sortBitonic(Register lanes) {
    return sortBitonicByLevels<Avx512Lanes, Ascending>(lanes);
  }

  // One level of the sort of a bitonic register: each lane meets the lane `Distance` away, and
  // the lower of the two keeps the smaller element when sorting ascending, the larger when not.
  // Both the smaller and the larger of each pair are computed for every lane, and a blend under
  // an immediate mask keeps, lane by lane, the one it should.
  template <std::size_t Distance, bool Ascending>
  static Register sortLevel(Register lanes) {
    const Register partners = partnersAt<Distance>(lanes);
    constexpr Mask kUpperOfEachPair = upperLanes(Distance);
    constexpr Mask kKeepLarger = Ascending ? kUpperOfEachPair : static_cast<Mask>(~kUpperOfEachPair);
    return _mm512_mask_blend_epi64(kKeepLarger, _mm512_min_epi64(lanes, partners),
                                   _mm512_max_epi64(lanes, partners));
  }

  // Sorts sixteen elements that two registers hold, `low` the first eight, as a bitonic sequence,
  // ascending or descending. Each level's pairs are first laid out lane by lane across two
  // registers by two-source shuffles, so that a level is one minimum and one maximum: half the
  // minimums and maximums of a sort level by level within each register, for more shuffles, which
  // other units of the processor run. Positions below are those of the sixteen elements.
  template <bool Ascending>
  static void sortBitonicPair(Register& low, Register& high) {
    exchangeOrdered<Ascending>(low, high);              // 0-7 meet 8-15
    Register x = shuffleBlocks<0, 1, 0, 1>(low, high);  // 0-3 and 8-11
    Register y = shuffleBlocks<2, 3, 2, 3>(low, high);  // 4-7 and 12-15, which they meet
    exchangeOrdered<Ascending>(x, y);
    Register u = shuffleBlocks<0, 2, 0, 2>(x, y);  // 0 1 8 9 4 5 12 13
    Register v = shuffleBlocks<1, 3, 1, 3>(x, y);  // 2 3 10 11 6 7 14 15, two further on
    exchangeOrdered<Ascending>(u, v);
    Register even = _mm512_unpacklo_epi64(u, v);  // 0 2 8 10 4 6 12 14
    Register odd = _mm512_unpackhi_epi64(u, v);   // 1 3 9 11 5 7 13 15, one further on
    exchangeOrdered<Ascending>(even, odd);
    // Back in order by one two-source shuffle into each register, which do not wait on each
    // other: the held register's chain of steps takes one shuffle fewer.
    low = _mm512_permutex2var_epi64(even, _mm512_setr_epi64(0, 8, 1, 9, 4, 12, 5, 13), odd);
    high = _mm512_permutex2var_epi64(even, _mm512_setr_epi64(2, 10, 3, 11, 6, 14, 7, 15), odd);
  }

 private:
  // Lane i of `first` meets lane i of `second`: the first keeps the smaller when ascending.
  template <bool Ascending>
  static void exchangeOrdered(Register& first, Register& second) {
    if constexpr (Ascending) {
      exchange(first, second);
    } else {
      exchange(second, first);
    }
  }

  // The 128-bit blocks A and B of `first`, then C and D of `second`.
  template <int A, int B, int C, int D>
  static Register shuffleBlocks(Register first, Register second) {
    return _mm512_shuffle_i32x4(first, second, _MM_SHUFFLE(D, C, B, A));
  }

  // The mask of the lanes whose partner at `distance` lies below them: lane i where i & distance.
  static constexpr Mask upperLanes(std::size_t distance) {
    unsigned mask = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      mask |= (lane & distance) != 0 ? 1U << lane : 0U;
    }
    return static_cast<Mask>(mask);
  }

  // Each lane's partner at `Distance`: the lane with index lane ^ Distance.
  template <std::size_t Distance>
  static Register partnersAt(Register lanes) {
    static_assert(Distance == 4 || Distance == 2 || Distance == 1);
    if constexpr (Distance == 4) {
      return shuffleBlocks<2, 3, 0, 1>(lanes, lanes);  // the two 256-bit halves swapped
    } else if constexpr (Distance == 2) {
      return shuffleBlocks<1, 0, 3, 2>(lanes, lanes);  // the two 128-bit blocks of each half swapped
    } else {
      // The two elements of each 128-bit block swapped, with no move across the blocks: its
      // 32-bit elements 2, 3, 0, 1.
      return shuffleEpi32<_MM_SHUFFLE(1, 0, 3, 2)>(lanes);
    }
  }

  // The mask of lanes 0 to count - 1, count at most eight.
  static Mask firstLanes(std::size_t count) { return static_cast<Mask>((1U << count) - 1); }
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
