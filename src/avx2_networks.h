#pragma once

// The bitonic merge networks of the vector merge kernel, for short runs, all in registers.
// Included by merge_avx2.cpp alone, and only where it builds the vector kernel: x86-64, by GCC or
// Clang. Every function that touches a register is compiled for AVX2 alone, so that the rest of
// the program runs on any x86-64 processor.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "avx2_lanes.h"
#include "unroll.h"

namespace tris::detail {

// The lanes of four elements of a run from `from` on, those past the run's n elements holding
// the largest value. Lanes past the end are not read: a masked load does not touch them.
[[gnu::target("avx2")]] inline Lanes loadPadded(const std::int64_t* run, std::size_t n, std::size_t from) {
  const Lanes largest = _mm256_set1_epi64x(std::numeric_limits<std::int64_t>::max());
  if (from >= n) {
    return largest;
  }
  const Lanes inside = _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<std::int64_t>(n - from)),
                                          _mm256_setr_epi64x(0, 1, 2, 3));
  const Lanes values = _mm256_maskload_epi64(reinterpret_cast<const long long*>(run + from), inside);
  return _mm256_blendv_epi8(largest, values, inside);
}

// A compare-exchange of lane i of `low` with lane i of `high`, for every i: `low` keeps the
// smaller of each pair, `high` the larger. It is halvesOfEight's exchange with the masks left in
// sight: a network's exchanges do not wait on one another, and hidden masks there cost more in
// registers than they save.
[[gnu::target("avx2")]] inline void exchangeRegisters(Lanes& low, Lanes& high) {
  const Lanes greater = _mm256_cmpgt_epi64(low, high);
  const Lanes smaller = _mm256_blendv_epi8(low, high, greater);
  high = _mm256_blendv_epi8(high, low, greater);
  low = smaller;
}

// A merge of two runs of at most 2 * Registers elements each, as one bitonic merge network over
// all of their elements in registers: the left run ascending, then the right run descending,
// each padded with the largest value to 2 * Registers elements, form a bitonic sequence. Its
// comparisons do not wait on one another as the steps of a merge do, which makes this the faster
// merge of short runs. The padding sorts last, so the first n1 + n2 elements are the merge.
template <std::size_t Registers>
struct NetworkMerge {
  static_assert(Registers >= 2 && (Registers & (Registers - 1)) == 0);
  static constexpr std::size_t kRunCapacity = 2 * Registers;

  [[gnu::target("avx2")]] static void merge(const std::int64_t* left, std::size_t n1,
                                            const std::int64_t* right, std::size_t n2, std::int64_t* out) {
    // A plain array: std::array<Lanes, ...> would drop the vector type's attributes.
    Lanes lanes[Registers];  // NOLINT(*-avoid-c-arrays)
    for (std::size_t r = 0; r < Registers / 2; ++r) {
      lanes[r] = loadPadded(left, n1, 4 * r);
      lanes[Registers - 1 - r] = reversed(loadPadded(right, n2, 4 * r));
    }
    // The levels of the network that compare lanes in different registers, then the last two,
    // inside each register.
    for (std::size_t distance = Registers / 2; distance != 0; distance /= 2) {
      for (std::size_t r = 0; r < Registers; ++r) {
        if ((r & distance) == 0) {
          exchangeRegisters(lanes[r], lanes[r + distance]);
        }
      }
    }
    for (Lanes& four : lanes) {
      four = sortBitonic(four, ascending());
    }
    storeFirst(n1 + n2, lanes, out);
  }

 private:
  // Writes the first n elements of the registers to out: whole registers, then the lanes of the
  // last one that are part of the output.
  [[gnu::target("avx2")]] static void storeFirst(std::size_t n,
                                                 const Lanes (&lanes)[Registers],  // NOLINT(*-avoid-c-arrays)
                                                 std::int64_t* out) {
    TRIS_UNROLL(16)
    for (std::size_t r = 0; r < Registers; ++r) {
      if (4 * r + 4 <= n) {
        storeLanes(out + 4 * r, lanes[r]);
      } else {
        storeFirstLanes(out + 4 * r, lanes[r], n - 4 * r);
        return;
      }
    }
  }
};
}  // namespace tris::detail
