#pragma once

// The vector merge kernel over a lanes type V: its forms and the choice among them. Short runs
// merge by networks; longer ones merge in steps from the front, from both ends, or in parts side
// by side. Each instruction set's kernel is one instantiation, which vector_kernel.h makes.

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

// A part of a merge: runs that merge into out independently of the other parts.
template <StepLanes V>
struct MergePart {
  const std::int64_t* left;
  std::size_t n1;
  const std::int64_t* right;
  std::size_t n2;
  std::int64_t* out;

  [[nodiscard]] bool fitsFrontMerge() const { return n1 >= V::kLanes && n2 >= V::kLanes; }
  [[nodiscard]] bool fitsTwoEndedMerge() const { return n1 >= 2 * V::kLanes && n2 >= 2 * V::kLanes; }
};

// Splits a merge into Parts parts of equal output, by the split search. Each split is searched
// for in what the parts before it left of the runs. For sorted runs that gives the same split as
// a search of the whole runs; for runs out of order it still keeps each part inside the runs.
template <typename V, std::size_t Parts>
std::array<MergePart<V>, Parts> splitIntoParts(const MergePart<V>& whole) {
  const std::size_t n = whole.n1 + whole.n2;
  std::array<MergePart<V>, Parts> parts{};
  std::size_t leftDone = 0;
  std::size_t outDone = 0;
  for (std::size_t part = 0; part < Parts; ++part) {
    const std::size_t outEnd = part + 1 == Parts ? n : n * (part + 1) / Parts;
    const std::size_t rightDone = outDone - leftDone;
    const std::size_t leftShare =
        part + 1 == Parts ? whole.n1 - leftDone
                          : leftShareOfFirst(outEnd - outDone, whole.left + leftDone, whole.n1 - leftDone,
                                             whole.right + rightDone, whole.n2 - rightDone);
    parts[part] = {whole.left + leftDone, leftShare, whole.right + rightDone, (outEnd - outDone) - leftShare,
                   whole.out + outDone};
    leftDone += leftShare;
    outDone = outEnd;
  }
  return parts;
}

// Merges one part from the front, or with scalar code when a run is shorter than a register.
template <typename V>
void mergeFromFront(const MergePart<V>& part) {
  if (!part.fitsFrontMerge()) {
    mergeScalar(part.left, part.n1, part.right, part.n2, part.out);
    return;
  }
  FrontMerge<V> merge(part.left, part.n1, part.right, part.n2, part.out);
  takeUncheckedSteps(merge);
  MergePads<V> pads;
  merge.finish(pads);
}

// Merges the parts from the front side by side, a step of each in turn. The parts take unchecked
// steps while every part can take one, then checked steps while every part has a whole step left.
// Then each part finishes on its own, in a step or two.
template <typename V, std::size_t... P>
void mergeSideBySide(const std::array<MergePart<V>, sizeof...(P)>& parts,
                     std::index_sequence<P...> /*each part*/) {
  std::array<FrontMerge<V>, sizeof...(P)> merges = {
      FrontMerge<V>(parts[P].left, parts[P].n1, parts[P].right, parts[P].n2, parts[P].out)...};
  std::array<MergePads<V>, sizeof...(P)> pads;  // written before they are read
  takeUncheckedSteps(merges[P]...);
  for (std::size_t steps = std::min({merges[P].wholeSteps()...}); steps != 0; --steps) {
    (merges[P].step(pads[P]), ...);
  }
  (merges[P].finish(pads[P]), ...);
}

// Splits the output into Parts parts, whose merges are independent chains. Each step's network
// waits on the step before it, and several chains side by side keep the processor busy.
template <typename V, std::size_t Parts>
void mergeInParts(const MergePart<V>& whole) {
  const std::array<MergePart<V>, Parts> parts = splitIntoParts<V, Parts>(whole);
  if (std::all_of(parts.begin(), parts.end(),
                  [](const MergePart<V>& part) { return part.fitsFrontMerge(); })) {
    mergeSideBySide<V>(parts, std::make_index_sequence<Parts>());
    return;
  }
  for (const MergePart<V>& part : parts) {
    mergeFromFront(part);
  }
}

// Merges parts from both ends, each part in two chains of steps and all parts side by side, while
// every part's two merges can step without meeting; then each part's front merge finishes its
// middle, side by side again. Each run of every part holds at least two registers' worth.
template <typename V, std::size_t... P>
void mergeFromBothEnds(const std::array<MergePart<V>, sizeof...(P)>& parts,
                       std::index_sequence<P...> /*each part*/) {
  std::array<TwoEndedVectorMerge<V>, sizeof...(P)> merges = {
      TwoEndedVectorMerge<V>(parts[P].left, parts[P].n1, parts[P].right, parts[P].n2, parts[P].out)...};
  takeUncheckedSteps(merges[P]...);
  (merges[P].handBack(), ...);
  takeUncheckedSteps(merges[P].front()...);
  std::array<MergePads<V>, sizeof...(P)> pads;  // written before they are read
  (merges[P].front().finish(pads[P]), ...);
}

// Merges one part from both ends at once (two chains of steps), then lets the front merge finish
// the middle. Both runs hold at least two registers' worth. It keeps code of its own: the template
// above, given one part, made slower code for it (docs/design.md).
template <typename V>
void mergeFromBothEnds(const MergePart<V>& part) {
  TwoEndedVectorMerge<V> merge(part.left, part.n1, part.right, part.n2, part.out);
  takeUncheckedSteps(merge);
  merge.handBack();
  takeUncheckedSteps(merge.front());
  MergePads<V> pads;
  merge.front().finish(pads);
}

// Splits the output into two parts and merges each from both ends, side by side: four chains.
// Where a part's run is too short to meet from both ends, the parts merge from the front.
template <typename V>
void mergeInTwoPartsFromBothEnds(const MergePart<V>& whole) {
  const std::array<MergePart<V>, 2> parts = splitIntoParts<V, 2>(whole);
  if (parts[0].fitsTwoEndedMerge() && parts[1].fitsTwoEndedMerge()) {
    mergeFromBothEnds<V>(parts, std::make_index_sequence<2>());
  } else if (parts[0].fitsFrontMerge() && parts[1].fitsFrontMerge()) {
    mergeSideBySide<V>(parts, std::make_index_sequence<2>());
  } else {
    mergeFromFront(parts[0]);
    mergeFromFront(parts[1]);
  }
}

// Whether V's steps take one register each. Four chains of such steps fit in the registers, so
// long merges take two parts from both ends; steps of two registers leave room for three chains,
// so long merges take three parts from the front.
template <typename V>
inline constexpr bool kStepsTakeOneRegister = std::is_same_v<typename V::LanesPerStep, V>;

// Merges left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths, in V's registers.
//
// A network merges runs of up to kShortRange elements each, which the sort's shortest long merges
// have, and runs of up to twice as many, which the next level up has. A network's comparisons do
// not wait on one another, but a network for longer runs no longer fits in the registers. A merge
// from the front alone serves the other merges below kBothEndsFrom, and runs too short to meet
// from both ends. Long merges split into parts side by side, in as many chains as the registers
// hold. docs/design.md gives the measurements behind the bounds.
template <KernelLanes V>
void mergeInLanes(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                  std::int64_t* out) {
  using ShortRunsNetwork = NetworkMerge<V, 2 * kShortRange / V::kLanes>;
  using LongRunsNetwork = NetworkMerge<V, 2 * (2 * kShortRange) / V::kLanes>;
  static_assert(ShortRunsNetwork::kRunCapacity == kShortRange &&
                LongRunsNetwork::kRunCapacity == 2 * kShortRange);
  using Steps = typename V::LanesPerStep;
  const MergePart<Steps> whole{left, n1, right, n2, out};
  if (n1 <= ShortRunsNetwork::kRunCapacity && n2 <= ShortRunsNetwork::kRunCapacity) {
    ShortRunsNetwork::merge(left, n1, right, n2, out);
  } else if (n1 <= LongRunsNetwork::kRunCapacity && n2 <= LongRunsNetwork::kRunCapacity) {
    LongRunsNetwork::merge(left, n1, right, n2, out);
  } else if (kStepsTakeOneRegister<V> && n1 + n2 >= kTwoPartsFromBothEndsFrom) {
    mergeInTwoPartsFromBothEnds(whole);
  } else if (!kStepsTakeOneRegister<V> && n1 + n2 >= kThreePartsFrom) {
    mergeInParts<Steps, 3>(whole);
  } else if (n1 + n2 >= kBothEndsFrom && whole.fitsTwoEndedMerge()) {
    mergeFromBothEnds(whole);
  } else {
    mergeFromFront(whole);  // also runs too short to meet from both ends
  }
}

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
