#include "merge_avx2.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TRIS_NO_VECTOR_MERGE)
#define TRIS_VECTOR_MERGE_BUILT 1
#else
#define TRIS_VECTOR_MERGE_BUILT 0
#endif

#if TRIS_VECTOR_MERGE_BUILT
#include <algorithm>
#include <array>
#include <utility>

#include "avx2_lanes.h"
#include "avx2_networks.h"
#include "avx2_step_merges.h"
#include "split_search.h"
#endif

#include "merge_scalar.h"

namespace tris::detail {

#if TRIS_VECTOR_MERGE_BUILT

namespace {

// A part of a merge: runs that merge into out independently of the other parts.
struct MergePart {
  const std::int64_t* left;
  std::size_t n1;
  const std::int64_t* right;
  std::size_t n2;
  std::int64_t* out;

  [[nodiscard]] bool fitsVectorMerge() const { return n1 >= 4 && n2 >= 4; }
  [[nodiscard]] bool fitsTwoEndedMerge() const { return n1 >= 8 && n2 >= 8; }
};

// Splits a merge into Parts parts of equal output, by the split search.
template <std::size_t Parts>
std::array<MergePart, Parts> splitIntoParts(const MergePart& whole) {
  const std::size_t n = whole.n1 + whole.n2;
  std::array<MergePart, Parts> parts{};
  std::size_t leftDone = 0;
  std::size_t outDone = 0;
  for (std::size_t part = 0; part < Parts; ++part) {
    const std::size_t outEnd = part + 1 == Parts ? n : n * (part + 1) / Parts;
    const std::size_t leftEnd =
        part + 1 == Parts ? whole.n1 : leftShareOfFirst(outEnd, whole.left, whole.n1, whole.right, whole.n2);
    const std::size_t rightDone = outDone - leftDone;
    parts[part] = {whole.left + leftDone, leftEnd - leftDone, whole.right + rightDone,
                   (outEnd - leftEnd) - rightDone, whole.out + outDone};
    leftDone = leftEnd;
    outDone = outEnd;
  }
  return parts;
}

// Takes steps without tests for as long as the merge can. The count of such steps shrinks as the
// merge goes, so it is asked again after each batch.
template <typename Merge>
[[gnu::target("avx2")]] void takeUncheckedSteps(Merge& merge) {
  for (std::size_t steps = merge.uncheckedSteps(); steps != 0; steps = merge.uncheckedSteps()) {
    for (std::size_t k = 0; k < steps; ++k) {
      merge.stepUnchecked();
    }
  }
}

// Merges one part from the front alone, or with scalar code when a run is too short for that.
[[gnu::target("avx2")]] void mergePartAlone(const MergePart& part) {
  if (part.fitsVectorMerge()) {
    MergePads pads;
    VectorMerge(part.left, part.n1, part.right, part.n2, part.out).finish(pads);
  } else {
    mergeScalar(part.left, part.n1, part.right, part.n2, part.out);
  }
}

// Merges the parts side by side, a step of each in turn: unchecked steps while every part can
// take one, then checked steps while every part has a whole step left; then each part finishes
// on its own, in a step or two.
template <std::size_t... P>
[[gnu::target("avx2")]] void mergeSideBySide(const std::array<MergePart, sizeof...(P)>& parts,
                                             std::index_sequence<P...> /*each part*/) {
  std::array<VectorMerge, sizeof...(P)> merges = {
      VectorMerge(parts[P].left, parts[P].n1, parts[P].right, parts[P].n2, parts[P].out)...};
  std::array<MergePads, sizeof...(P)> pads;  // written before they are read
  for (std::size_t steps = std::min({merges[P].uncheckedSteps()...}); steps != 0;
       steps = std::min({merges[P].uncheckedSteps()...})) {
    for (std::size_t k = 0; k < steps; ++k) {
      (merges[P].stepUnchecked(), ...);
    }
  }
  for (std::size_t steps = std::min({merges[P].wholeSteps()...}); steps != 0; --steps) {
    (merges[P].step(pads[P]), ...);
  }
  (merges[P].finish(pads[P]), ...);
}

// Merges one part from both ends at once (two chains of steps), then lets the front merge
// finish the middle. Both runs hold at least eight elements.
[[gnu::target("avx2")]] void mergeFromBothEnds(const MergePart& part) {
  TwoEndedVectorMerge merge(part.left, part.n1, part.right, part.n2, part.out);
  takeUncheckedSteps(merge);
  merge.handBack();
  takeUncheckedSteps(merge.front());
  MergePads pads;
  merge.front().finish(pads);
}

// The output is split into Parts parts, whose merges are independent chains: each step's network
// waits on the step before it, and several steps side by side keep the processor busy.
template <std::size_t Parts>
[[gnu::target("avx2")]] void mergeInParts(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                          std::size_t n2, std::int64_t* out) {
  const std::array<MergePart, Parts> parts = splitIntoParts<Parts>({left, n1, right, n2, out});
  if (std::all_of(parts.begin(), parts.end(), [](const MergePart& part) { return part.fitsVectorMerge(); })) {
    mergeSideBySide(parts, std::make_index_sequence<Parts>());
    return;
  }
  for (const MergePart& part : parts) {
    mergePartAlone(part);
  }
}

}  // namespace

bool vectorMergeBuilt() noexcept { return true; }

bool vectorMergeAvailable() noexcept { return __builtin_cpu_supports("avx2"); }

// Runs of up to 16 elements each, as the sort's shortest long merges have, and of up to 32 are
// merged by a network, whose comparisons do not wait on one another; a network for longer runs
// no longer fits in the registers. A merge from the front alone serves the other merges below
// kBothEndsFrom elements, where the set-up of a second chain costs more than it brings, and runs
// too short to meet from both ends; one from both ends serves the others up to kThreePartsFrom;
// above, three parts from the front, whose split searches then cost little. More chains than three cost more
// than they bring, as their pointers no longer fit in the registers. docs/performance.md gives the
// measurements behind the bounds.
[[gnu::target("avx2")]] void mergeVector(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                         std::size_t n2, std::int64_t* out) {
  constexpr std::size_t kBothEndsFrom = 96;
  constexpr std::size_t kThreePartsFrom = 2048;
  const MergePart whole{left, n1, right, n2, out};
  if (n1 <= NetworkMerge<8>::kRunCapacity && n2 <= NetworkMerge<8>::kRunCapacity) {
    NetworkMerge<8>::merge(left, n1, right, n2, out);
  } else if (n1 <= NetworkMerge<16>::kRunCapacity && n2 <= NetworkMerge<16>::kRunCapacity) {
    NetworkMerge<16>::merge(left, n1, right, n2, out);
  } else if (n1 + n2 >= kThreePartsFrom) {
    mergeInParts<3>(left, n1, right, n2, out);
  } else if (n1 + n2 >= kBothEndsFrom && whole.fitsTwoEndedMerge()) {
    mergeFromBothEnds(whole);
  } else {
    mergeInParts<1>(left, n1, right, n2, out);  // also runs too short to meet from both ends
  }
}

#else

bool vectorMergeBuilt() noexcept { return false; }

bool vectorMergeAvailable() noexcept { return false; }

// Not built: never chosen, and the same merge as the scalar kernel if called.
void mergeVector(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out) {
  mergeScalar(left, n1, right, n2, out);
}

#endif

}  // namespace tris::detail
