#pragma once

// A lanes type made of two registers of another lanes type V, for the step merges. It has
// 2 * V::kLanes lanes: lane i of the whole is lane i % V::kLanes of register i / V::kLanes. A step
// through two registers adds one level of exchanges, which do not wait on one another, and merges
// twice the elements. That pays where one register's chain of levels is long for its elements.
// V sorts the pair of registers its own way (V::sortBitonicPair). The type gives only what the
// step merges ask of a lanes type.

#include <cstddef>
#include <cstdint>

#include "vector_contract.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

// V may be incomplete where WideLanes<V> is named (V names it as the lanes its steps take); the
// contract is checked where the lanes are used.
template <typename V>
struct WideLanes {
  static_assert(PairSortingLanes<V>);
  static constexpr std::size_t kLanes = 2 * V::kLanes;

  struct Register {
    typename V::Register part[2];  // NOLINT(*-avoid-c-arrays): std::array would drop the attributes
  };

  static Register load(const std::int64_t* from) { return {{V::load(from), V::load(from + V::kLanes)}}; }

  static void store(std::int64_t* to, const Register& lanes) {
    V::store(to, lanes.part[0]);
    V::store(to + V::kLanes, lanes.part[1]);
  }

  // Writes lanes 0 to count - 1, fewer than kLanes, to to[0, count).
  static void storeFirst(std::int64_t* to, const Register& lanes, std::size_t count) {
    if (count < V::kLanes) {
      V::storeFirst(to, lanes.part[0], count);
    } else {
      V::store(to, lanes.part[0]);
      V::storeFirst(to + V::kLanes, lanes.part[1], count - V::kLanes);
    }
  }

  // Returns the two registers swapped, each reversed.
  static Register reversed(const Register& lanes) {
    return {{V::reversed(lanes.part[1]), V::reversed(lanes.part[0])}};
  }

  // Lane i of `descending` meets lane i of `ascending`: register r of one meets register r of
  // the other.
  static Halves<WideLanes> stepHalves(const Register& descending, const Register& ascending) {
    const Halves<V> low = V::stepHalves(descending.part[0], ascending.part[0]);
    const Halves<V> high = V::stepHalves(descending.part[1], ascending.part[1]);
    return {{{low.smallest, high.smallest}}, {{low.largest, high.largest}}};
  }

  // Sorts a whole bitonic register by V's sort of a pair of registers.
  template <bool Ascending>
  static Register sortBitonic(Register lanes) {
    V::template sortBitonicPair<Ascending>(lanes.part[0], lanes.part[1]);
    return lanes;
  }
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
