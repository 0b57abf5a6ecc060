#pragma once

// What the vector merge kernel's templates ask of a lanes type V: a register of V::kLanes 64-bit
// elements and the operations on it that one instruction set gives (avx2_lanes.h,
// avx512_lanes.h, vector_wide_lanes.h). vector_kernel.h asserts that each kernel's lanes meet
// the contract where it instantiates them; the templates name what they ask of V.

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace tris::detail {

// The smaller and the larger element of each pair of lanes, each in a register of V's own. The
// template takes V rather than its register type, since a vector type would lose its attributes
// as a template's argument.
template <typename V>
struct Halves {
  typename V::Register smallest;
  typename V::Register largest;
};

// What the step merges (vector_step_merges.h) ask: loads and stores of whole registers, the
// last, partial store of a merge (fewer than kLanes lanes), the lanes reversed, the first level
// of a step's merge of two registers, and the sort of a bitonic register, ascending or not.
template <typename V>
concept StepLanes = requires(const std::int64_t* from, std::int64_t* to, std::size_t count,
                             const typename V::Register& lanes) {
  requires std::same_as<decltype(V::kLanes), const std::size_t>;
  requires V::kLanes >= 2 && (V::kLanes & (V::kLanes - 1)) == 0;
  { V::load(from) } -> std::same_as<typename V::Register>;
  V::store(to, lanes);
  V::storeFirst(to, lanes, count);
  { V::reversed(lanes) } -> std::same_as<typename V::Register>;
  { V::stepHalves(lanes, lanes) } -> std::same_as<Halves<V>>;
  { V::template sortBitonic<true>(lanes) } -> std::same_as<typename V::Register>;
  { V::template sortBitonic<false>(lanes) } -> std::same_as<typename V::Register>;
};

// What the networks of short runs (vector_networks.h) ask besides: a load of a run's last
// elements padded with the largest value, and a compare-exchange of two registers, lane by lane.
template <typename V>
concept NetworkLanes = StepLanes<V> &&
    requires(const std::int64_t* run, std::size_t n, typename V::Register& low, typename V::Register& high) {
  { V::loadPadded(run, n, n) } -> std::same_as<typename V::Register>;
  V::exchange(low, high);
};

// What a lanes type of two registers of V (vector_wide_lanes.h) asks of V besides: the sort of a
// bitonic sequence that two registers hold.
template <typename V>
concept PairSortingLanes = StepLanes<V> && requires(typename V::Register& low, typename V::Register& high) {
  V::template sortBitonicPair<true>(low, high);
  V::template sortBitonicPair<false>(low, high);
};

// An instruction set's lanes, as a kernel instantiates them: what the networks ask, and the lanes
// that a step of a merge takes, V::LanesPerStep. That is V itself, or two of its registers at a
// time (WideLanes<V>) where V sorts a pair of registers.
template <typename V>
concept KernelLanes = NetworkLanes<V> && StepLanes<typename V::LanesPerStep>;

}  // namespace tris::detail
