#pragma once

// A lanes type made of Count registers of another, V: Count * V::kLanes lanes, lane i of the
// whole being lane i % V::kLanes of register i / V::kLanes. The step merges take it where one
// register's worth a step is too little work for a step's chain of levels: a step through two
// registers adds one level of exchanges, which do not wait on one another, for twice the
// elements. Included inside a kernel's target region, like V.

#include <cstddef>
#include <cstdint>

namespace tris::detail {

template <typename V, std::size_t Count>
struct WideLanes {
  static_assert(Count >= 2 && (Count & (Count - 1)) == 0);
  static constexpr std::size_t kLanes = Count * V::kLanes;

  struct Register {
    typename V::Register part[Count];  // NOLINT(*-avoid-c-arrays): std::array would drop the attributes
  };

  struct Halves {
    Register smallest;
    Register largest;
  };

  static Register load(const std::int64_t* from) {
    Register lanes;
    for (std::size_t r = 0; r < Count; ++r) {
      lanes.part[r] = V::load(from + r * V::kLanes);
    }
    return lanes;
  }

  static void store(std::int64_t* to, const Register& lanes) {
    for (std::size_t r = 0; r < Count; ++r) {
      V::store(to + r * V::kLanes, lanes.part[r]);
    }
  }

  // Writes lanes 0 to count - 1, fewer than kLanes, to to[0, count).
  static void storeFirst(std::int64_t* to, const Register& lanes, std::size_t count) {
    std::size_t r = 0;
    for (; (r + 1) * V::kLanes <= count; ++r) {
      V::store(to + r * V::kLanes, lanes.part[r]);
    }
    V::storeFirst(to + r * V::kLanes, lanes.part[r], count - r * V::kLanes);
  }

  static Register loadPadded(const std::int64_t* run, std::size_t n, std::size_t from) {
    Register lanes;
    for (std::size_t r = 0; r < Count; ++r) {
      lanes.part[r] = V::loadPadded(run, n, from + r * V::kLanes);
    }
    return lanes;
  }

  // The registers in reverse order, each reversed.
  static Register reversed(const Register& lanes) {
    Register backwards;
    for (std::size_t r = 0; r < Count; ++r) {
      backwards.part[r] = V::reversed(lanes.part[Count - 1 - r]);
    }
    return backwards;
  }

  // Lane i of `descending` meets lane i of `ascending`: register r of one meets register r of
  // the other.
  static Halves stepHalves(const Register& descending, const Register& ascending) {
    Halves halves;
    for (std::size_t r = 0; r < Count; ++r) {
      const typename V::Halves part = V::stepHalves(descending.part[r], ascending.part[r]);
      halves.smallest.part[r] = part.smallest;
      halves.largest.part[r] = part.largest;
    }
    return halves;
  }

  static void exchange(Register& low, Register& high) {
    for (std::size_t r = 0; r < Count; ++r) {
      V::exchange(low.part[r], high.part[r]);
    }
  }

  // The sort of a whole bitonic register, where V sorts a pair of its registers at once.
  template <bool Ascending>
  requires(Count == 2 && requires(typename V::Register part) {
    V::template sortBitonicPair<Ascending>(part, part);
  }) static Register sortBitonic(Register lanes) {
    V::template sortBitonicPair<Ascending>(lanes.part[0], lanes.part[1]);
    return lanes;
  }

  // A level at a distance of a register or more exchanges whole registers, the lower keeping
  // the smaller elements when sorting ascending; a shorter one is V's own, in every register.
  template <std::size_t Distance, bool Ascending>
  static Register sortLevel(Register lanes) {
    if constexpr (Distance >= V::kLanes) {
      constexpr std::size_t kApart = Distance / V::kLanes;
      for (std::size_t r = 0; r < Count; ++r) {
        if ((r & kApart) == 0) {
          if constexpr (Ascending) {
            V::exchange(lanes.part[r], lanes.part[r + kApart]);
          } else {
            V::exchange(lanes.part[r + kApart], lanes.part[r]);
          }
        }
      }
    } else {
      for (std::size_t r = 0; r < Count; ++r) {
        lanes.part[r] = V::template sortLevel<Distance, Ascending>(lanes.part[r]);
      }
    }
    return lanes;
  }
};

}  // namespace tris::detail
