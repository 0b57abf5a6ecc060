#pragma once

// The bitonic merge networks that the vector merge kernel uses for short runs, all in registers,
// over a lanes type V.

#include <cstddef>
#include <cstdint>

#include "compiler.h"
#include "vector_contract.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

// Merges two runs of at most Registers * V::kLanes / 2 elements each by one bitonic merge network
// over all of their elements in registers. The left run ascending, then the right run descending,
// each padded with the largest value to half the registers, form a bitonic sequence. The
// network's comparisons do not wait on one another as the steps of a merge do, so this is the
// faster merge of short runs. The padding sorts last, so the first n1 + n2 elements are the merge.
template <NetworkLanes V, std::size_t Registers>
struct NetworkMerge {
  static_assert(Registers >= 2 && (Registers & (Registers - 1)) == 0);
  using Register = typename V::Register;
  static constexpr std::size_t kLanes = V::kLanes;
  static constexpr std::size_t kRunCapacity = Registers * kLanes / 2;

  static void merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                    std::int64_t* out) {
    Register lanes[Registers];  // NOLINT(*-avoid-c-arrays): std::array would drop the attributes
    for (std::size_t r = 0; r < Registers / 2; ++r) {
      lanes[r] = V::loadPadded(left, n1, kLanes * r);
      lanes[Registers - 1 - r] = V::reversed(V::loadPadded(right, n2, kLanes * r));
    }
    // The levels of the network that compare lanes in different registers: register r meets
    // register r + distance, for distances Registers / 2 down to 1; then the last levels, inside
    // each register.
    for (std::size_t distance = Registers / 2; distance != 0; distance /= 2) {
      for (std::size_t r = 0; r < Registers; ++r) {
        if ((r & distance) == 0) {
          V::exchange(lanes[r], lanes[r + distance]);
        }
      }
    }
    for (Register& each : lanes) {
      each = V::template sortBitonic<true>(each);
    }
    storeFirst(n1 + n2, lanes, out);
  }

 private:
  // Writes the first n elements of the registers to out: whole registers, then the lanes of the
  // last one that are part of the output.
  static void storeFirst(std::size_t n, const Register (&lanes)[Registers],  // NOLINT(*-avoid-c-arrays)
                         std::int64_t* out) {
    TRIS_UNROLL(16)
    for (std::size_t r = 0; r < Registers; ++r) {
      if (kLanes * r + kLanes <= n) {
        V::store(out + kLanes * r, lanes[r]);
      } else {
        V::storeFirst(out + kLanes * r, lanes[r], n - kLanes * r);
        return;
      }
    }
  }
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
