#pragma once

// The AVX2 lanes of the vector merge kernel: four elements in a 256-bit register, and the
// operations that the step merges and the networks ask of a lanes type. Only avx2_kernel.cpp
// reads them.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "compiler.h"
#include "vector_contract.h"
#include "vector_register_sort.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

struct Avx2Lanes {
  using Register = __m256i;
  static constexpr std::size_t kLanes = 4;
  // A step merge takes one register a step.
  using LanesPerStep = Avx2Lanes;

  static Register load(const std::int64_t* from) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
  }

  static void store(std::int64_t* to, Register lanes) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), lanes);
  }

  // Writes lanes 0 to count - 1, fewer than four, to to[0, count): the last, partial store of a merge.
  static void storeFirst(std::int64_t* to, Register lanes, std::size_t count) {
    for (std::size_t lane = 0; lane < count; ++lane) {
      to[lane] = laneOf(lanes, lane);
    }
  }

  // The four elements of a run from `from` on, those past the run's n elements holding the
  // largest value. Lanes past the end are not read: a masked load does not touch them.
  static Register loadPadded(const std::int64_t* run, std::size_t n, std::size_t from) {
    const Register largest = _mm256_set1_epi64x(std::numeric_limits<std::int64_t>::max());
    if (from >= n) {
      return largest;
    }
    const Register inside = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<std::int64_t>(n - from)),
                                               _mm256_setr_epi64x(0, 1, 2, 3));
    const Register values = _mm256_maskload_epi64(reinterpret_cast<const long long*>(run + from), inside);
    return _mm256_blendv_epi8(largest, values, inside);
  }

  // Lane 3 to lane 0, 2 to 1, 1 to 2, 0 to 3: ascending order becomes descending.
  static Register reversed(Register lanes) {
    return _mm256_permute4x64_epi64(lanes, _MM_SHUFFLE(0, 1, 2, 3));
  }

  // The first level of a step's merge: lane i of `descending` meets lane i of `ascending`.
  // Given two blends on one comparison's mask, GCC recomputes the mask from its sign bits first,
  // one more instruction on the merge's chain of steps: the second blend takes the mask hidden,
  // which GCC cannot share.
  static Halves<Avx2Lanes> stepHalves(Register descending, Register ascending) {
    const Register greater = _mm256_cmpgt_epi64(descending, ascending);  // where descending's is larger
    return {_mm256_blendv_epi8(descending, ascending, blendMask(greater)),
            _mm256_blendv_epi8(ascending, descending, hiddenMask(greater))};
  }

  // A network's compare-exchange of lane i of `low` with lane i of `high`, for every i: `low`
  // keeps the smaller of each pair, `high` the larger. The masks stay in sight: a network's
  // exchanges do not wait on one another, and hidden masks there cost more in registers than
  // they save.
  static void exchange(Register& low, Register& high) {
    const Register greater = _mm256_cmpgt_epi64(low, high);
    const Register smaller = _mm256_blendv_epi8(low, high, greater);
    high = _mm256_blendv_epi8(high, low, greater);
    low = smaller;
  }

  // Sorts a register that holds a bitonic sequence, ascending or descending, level by level.
  template <bool Ascending>
  static Register sortBitonic(Register lanes) {
    return sortBitonicByLevels<Avx2Lanes, Ascending>(lanes);
  }

  // One level of the sort of a bitonic register: each lane meets the lane `Distance` away, and
  // the lower of the two keeps the smaller element when sorting ascending, the larger when not.
  template <std::size_t Distance, bool Ascending>
  static Register sortLevel(Register lanes) {
    static_assert(Distance == 2 || Distance == 1);
    if constexpr (Distance == 2) {
      // Lane 0 meets lane 2, lane 1 meets lane 3: the two 128-bit halves swapped (vperm2i128,
      // which some processors run faster than a vpermq).
      return exchange<Ascending>(lanes, _mm256_permute2x128_si256(lanes, lanes, 0x01),
                                 _mm256_setr_epi64x(0, 0, -1, -1));
    } else {
      // Lane 0 meets lane 1, lane 2 meets lane 3: the two elements of each 128-bit half swapped,
      // with no move across the halves.
      return exchange<Ascending>(lanes, _mm256_shuffle_epi32(lanes, _MM_SHUFFLE(1, 0, 3, 2)),
                                 _mm256_setr_epi64x(0, -1, 0, -1));
    }
  }

 private:
  // The element in one lane, 0 to 3.
  static std::int64_t laneOf(Register lanes, std::size_t lane) {
    const __m128i half = lane < 2 ? _mm256_castsi256_si128(lanes) : _mm256_extracti128_si256(lanes, 1);
    return lane % 2 == 0 ? _mm_cvtsi128_si64(half) : _mm_extract_epi64(half, 1);
  }

  // Returns `mask` unchanged, hidden from the optimiser, so that a blend on it is compiled as
  // written.
  static Register hiddenMask(Register mask) {
    TRIS_HIDE(mask, "x");
    return mask;
  }

  // A comparison's mask, as a step's byte blend takes it. Clang turns a byte blend on the mask of
  // a 64-bit comparison into a blend of double-precision lanes, and values then pass between the
  // integer and the floating-point units on every level of a step; with the mask hidden it keeps
  // the blend. GCC keeps the blend as written, and would lose a little to the hidden mask.
  static Register blendMask(Register mask) {
#if defined(__clang__)
    return hiddenMask(mask);
#else
    return mask;
#endif
  }

  // A compare-exchange of each lane with its partner, the lane at the same place in `partners`.
  // AVX2 has a 64-bit signed comparison but no 64-bit min or max, so each lane compares and then
  // chooses. Sorting ascending, a lane in `upper` (whose partner lies below it) keeps the larger
  // of the two and any other lane the smaller; sorting descending, the other way round. So the
  // partner is taken where the comparison differs from `upper`, or where it agrees: the two
  // directions share one mask per level, which leaves a register free in a merge of four chains.
  // Equal elements are interchangeable, so a tie may go either way.
  template <bool Ascending>
  static Register exchange(Register lanes, Register partners, Register upper) {
    const Register greater = _mm256_cmpgt_epi64(lanes, partners);  // all ones where lane > partner
    const Register differs = blendMask(_mm256_xor_si256(greater, upper));
    return Ascending ? _mm256_blendv_epi8(lanes, partners, differs)
                     : _mm256_blendv_epi8(partners, lanes, differs);
  }
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
