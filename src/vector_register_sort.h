#pragma once

// The sort of one register that holds a bitonic sequence, over a lanes type V: the last levels of
// a bitonic merge network, those whose lanes meet inside one register.

#include <cstddef>
#include <utility>

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

// Sorts the lanes of a register that holds a bitonic sequence (one that rises then falls, or
// falls then rises), ascending or descending, by V's levels: each lane meets the lane
// V::kLanes / 2 away, then the lane V::kLanes / 4 away, and so on down to its neighbour. A lanes
// type's own sortBitonic takes it, or sorts its register another way.
template <typename V, bool Ascending>
typename V::Register sortBitonicByLevels(typename V::Register lanes) {
  constexpr auto levels = [] {
    std::size_t count = 0;
    for (std::size_t distance = V::kLanes / 2; distance != 0; distance /= 2) {
      ++count;
    }
    return count;
  }();
  [&]<std::size_t... Level>(std::index_sequence<Level...>) {
    ((lanes = V::template sortLevel<(V::kLanes / 2 >> Level), Ascending>(lanes)), ...);
  }
  (std::make_index_sequence<levels>());
  return lanes;
}

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
