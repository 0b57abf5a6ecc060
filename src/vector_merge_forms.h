#pragma once

// The vector merge kernel over a lanes type V: its forms and the choice among them. Short runs
// merge by networks; longer ones merge in steps, in two or four chains side by side, each chain
// writing its own stretch of the output. Each instruction set's kernel is one
// instantiation, which vector_kernel.h makes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "kernel_scalar.h"
#include "kernel_split_search.h"
#include "kernel_unchecked_steps.h"
#include "merge_bounds.h"
#include "vector_contract.h"
#include "vector_networks.h"
#include "vector_step_merges.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

// A merge: runs that merge into out.
template <StepLanes V>
struct MergePart {
  const std::int64_t* left;
  std::size_t n1;
  const std::int64_t* right;
  std::size_t n2;
  std::int64_t* out;

  [[nodiscard]] bool fitsFrontMerge() const { return n1 >= V::kLanes && n2 >= V::kLanes; }
};

// A place in a merge's output, and how much of each run its output holds before that place.
struct SplitPoint {
  std::size_t left;
  std::size_t right;

  [[nodiscard]] std::size_t out() const { return left + right; }
};

// The place `out` elements into the merge's output, found by the split search.
template <typename V>
SplitPoint splitAt(const MergePart<V>& whole, std::size_t out) {
  const std::size_t left = leftShareOfFirst(out, whole.left, whole.n1, whole.right, whole.n2);
  return {left, out - left};
}

// Whether a front merge can start at `at` and a back merge end there: each run holds a
// register's worth on both sides of it.
template <typename V>
bool bothSidesFit(const MergePart<V>& whole, SplitPoint at) {
  return at.left >= V::kLanes && at.right >= V::kLanes && whole.n1 - at.left >= V::kLanes &&
         whole.n2 - at.right >= V::kLanes;
}

// The front merge that writes `count` elements from `from` on. It reads on through the runs.
template <typename V>
FrontMerge<V> frontFrom(const MergePart<V>& whole, SplitPoint from, std::size_t count) {
  return FrontMerge<V>(whole.left + from.left, whole.n1 - from.left, whole.right + from.right,
                       whole.n2 - from.right, whole.out + from.out(), count);
}

// The back merge that writes the `count` elements before `to`. It reads back through the runs.
template <typename V>
BackMerge<V> backTo(const MergePart<V>& whole, SplitPoint to, std::size_t count) {
  return BackMerge<V>(whole.left, to.left, whole.right, to.right, whole.out + to.out(), count);
}

// How many of a stretch of `length` elements of the output, merged from both of its ends, its
// back merge writes: whole registers' worth, about half, so that the two merges take about as
// many steps. The front merge writes at least a register's worth, for any length of two or more.
template <typename V>
constexpr std::size_t backShare(std::size_t length) {
  return V::kLanes * ((length + V::kLanes) / (2 * V::kLanes));
}

// Takes the merges' steps side by side, a step of each in turn, while every merge can take one
// without tests; then each finishes on its own, in a step or two. The merges finish one after
// the other, so they share the pads.
template <typename V, typename... Merges>
TRIS_ALWAYS_INLINE void mergeSideBySide(Merges&... merges) {
  takeUncheckedSteps(merges...);
  MergePads<V> pads;  // written before they are read
  (merges.finish(pads), ...);
}

// Merges from both ends at once, in two chains of steps: a front merge writes the first part of
// the output and a back merge the rest. Each reads on into the other's part of the runs as far
// as its steps take it, so neither stops short of its part and no middle is left over for one
// chain alone. Both runs hold at least a register's worth.
template <typename V>
void mergeFromBothEnds(const MergePart<V>& whole) {
  const SplitPoint end{whole.n1, whole.n2};
  const std::size_t back = backShare<V>(end.out());
  FrontMerge<V> front = frontFrom(whole, SplitPoint{0, 0}, end.out() - back);
  BackMerge<V> fromBack = backTo(whole, end, back);
  mergeSideBySide<V>(front, fromBack);
}

// Four chains, each a front merge: from the start, and from a quarter, a half and three quarters
// into the output, which three split searches find.
template <typename V>
void mergeInFourFronts(const MergePart<V>& whole) {
  const SplitPoint end{whole.n1, whole.n2};
  const std::size_t quarter = end.out() / 4;
  const SplitPoint oneQuarter = splitAt(whole, quarter);
  const SplitPoint half = splitAt(whole, 2 * quarter);
  const SplitPoint threeQuarters = splitAt(whole, 3 * quarter);
  if (!bothSidesFit(whole, oneQuarter) || !bothSidesFit(whole, half) || !bothSidesFit(whole, threeQuarters)) {
    mergeFromBothEnds(whole);  // a run lies almost all on one side
    return;
  }
  FrontMerge<V> first = frontFrom(whole, SplitPoint{0, 0}, quarter);
  FrontMerge<V> second = frontFrom(whole, oneQuarter, quarter);
  FrontMerge<V> third = frontFrom(whole, half, quarter);
  FrontMerge<V> fourth = frontFrom(whole, threeQuarters, end.out() - 3 * quarter);
  mergeSideBySide<V>(first, second, third, fourth);
}

// Four chains: each half of the output is merged from both of its ends. One split search finds
// where the first half ends.
template <typename V>
void mergeInFourChains(const MergePart<V>& whole) {
  const SplitPoint end{whole.n1, whole.n2};
  const SplitPoint half = splitAt(whole, end.out() / 2);
  if (!bothSidesFit(whole, half)) {
    mergeFromBothEnds(whole);  // a run lies almost all on one side
    return;
  }
  const std::size_t firstBack = backShare<V>(half.out());
  const std::size_t secondBack = backShare<V>(end.out() - half.out());
  FrontMerge<V> first = frontFrom(whole, SplitPoint{0, 0}, half.out() - firstBack);
  BackMerge<V> firstFromBack = backTo(whole, half, firstBack);
  FrontMerge<V> second = frontFrom(whole, half, end.out() - half.out() - secondBack);
  BackMerge<V> secondFromBack = backTo(whole, end, secondBack);
  // The back merges come first: in this order Clang keeps every register of the AVX2 steps in
  // registers through the loop, where other orders made it store and reload one on each step.
  mergeSideBySide<V>(firstFromBack, first, secondFromBack, second);
}

// From how many elements in all V's steps merge in four chains. Steps of two registers merge
// twice the elements, and take more steps before the extra chains repay their set-up.
template <typename V>
inline constexpr std::size_t kFourChainsFromHere =
    std::is_same_v<typename V::LanesPerStep, V> ? kFourChainsFrom : kFourWideChainsFrom;

// Merges left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths, in V's registers.
//
// A network merges runs of up to kShortRange elements each, which the sort's shortest long merges
// have, and runs of up to twice as many, which the next level up has. A network's comparisons do
// not wait on one another, but a network for longer runs no longer fits in the registers. Longer
// merges take steps in two chains, or in four once their length repays the split search; a run
// shorter than a register goes to scalar code. docs/design.md gives the measurements behind the
// bounds.
template <KernelLanes V>
void mergeInLanes(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                  std::int64_t* out) {
  using ShortRunsNetwork = NetworkMerge<V, 2 * kShortRange / V::kLanes>;
  using LongRunsNetwork = NetworkMerge<V, 2 * (2 * kShortRange) / V::kLanes>;
  static_assert(ShortRunsNetwork::kRunCapacity == kShortRange &&
                LongRunsNetwork::kRunCapacity == 2 * kShortRange);
  using Steps = typename V::LanesPerStep;
  const MergePart<Steps> whole{left, n1, right, n2, out};
  const std::size_t n = n1 + n2;
  if (n1 <= ShortRunsNetwork::kRunCapacity && n2 <= ShortRunsNetwork::kRunCapacity) {
    ShortRunsNetwork::merge(left, n1, right, n2, out);
  } else if (n1 <= LongRunsNetwork::kRunCapacity && n2 <= LongRunsNetwork::kRunCapacity) {
    LongRunsNetwork::merge(left, n1, right, n2, out);
  } else if (!whole.fitsFrontMerge()) {
    mergeScalar(left, n1, right, n2, out);
  } else if (n >= kFrontsOnlyFrom) {
    mergeInFourFronts(whole);
  } else if (n >= kFourChainsFromHere<V>) {
    mergeInFourChains(whole);
  } else {
    mergeFromBothEnds(whole);
  }
}

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
