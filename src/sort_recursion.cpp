// The merge sort's recursion. A long range is split at its middle, and the merge step merges its
// halves. A short range is sorted by the same recursion unfolded at compile time, and its whole
// trace is written at once, from text worked out at compile time too.

#include "sort_recursion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "compiler.h"
#include "kernel_two_ended_merge.h"
#include "merge_bounds.h"
#include "sort_merge_step.h"
#include "text_block_writer.h"
#include "text_trace.h"

namespace tris::detail {

namespace {

// A short range's merge of runs this long or longer first looks for one run wholly before the
// other. In random input that fails nearly always, and so predictably. For runs of one or two
// the outcome is close to a coin toss (with one element each, one run always lies before the
// other), and the branch would often be mispredicted.
constexpr std::size_t kShortRunsCheckedForOrder = 4;

constexpr std::array<RangeTrace<kShortRange>, kShortRange + 1> kShortRangeTraces = rangeTraces<kShortRange>();

// Merges the sorted runs A[0, N1) and A[N1, N1 + N2) of a short range through copies in two
// heap blocks. A range is split with N2 equal to N1 or N1 + 1, so N1 steps at each end never
// find a run used up: before its step k each end has taken k < N1 elements, fewer than either
// run holds. The lengths are known at compile time, so the copies and the steps unfold into
// straight code.
template <std::size_t N1, std::size_t N2>
void mergeShortRuns(std::int64_t* A) {
  static_assert(N1 >= 1 && (N2 == N1 || N2 == N1 + 1));
  const MergeBlocks blocks(N1, N2);
  copyRun(A, blocks.ag.get(), 0, N1);
  copyRun(A, blocks.ad.get(), N1, N2);
  if constexpr (N1 >= kShortRunsCheckedForOrder) {
    if (copiedBackInRunOrder(blocks.ag.get(), N1, blocks.ad.get(), N2, A)) {
      return;
    }
  }
  TwoEndedMerge merge(blocks.ag.get(), N1, blocks.ad.get(), N2, A);
  // Unrolled at every optimization level: -O2 alone would keep the loop.
  TRIS_UNROLL(8)
  for (std::size_t k = 0; k < N1; ++k) {
    merge.stepUnchecked();
  }
  merge.finish();  // an odd range's middle element
}

// Sorts A[0, Length) with the recursion and the heap requests of the traced sort, but writes no
// trace. `merges` counts the merges done, so that a sort cut short can write the trace so far.
template <std::size_t Length>
void sortShortRange(std::int64_t* A, std::size_t& merges) {
  if constexpr (Length >= 2) {
    constexpr std::size_t n1 = leftHalfLength(Length);
    sortShortRange<n1>(A, merges);
    sortShortRange<Length - n1>(A + n1, merges);
    mergeShortRuns<n1, Length - n1>(A);
    ++merges;
  }
}

// Calls sortShortRange for a length known only at run time, at most kShortRange.
template <std::size_t... Lengths>
void sortShortRangeOfLength(std::int64_t* A, std::size_t length, std::size_t& merges,
                            std::index_sequence<Lengths...> /*every length*/) {
  ((length == Lengths ? sortShortRange<Lengths>(A, merges) : void()), ...);
}

// Sorts A[first, size), at most kShortRange elements, and writes the range's whole trace at once
// from the text worked out at compile time. When a heap request fails, it writes the part of the
// trace before the merge that failed.
void sortShortRangeTraced(std::int64_t* A, std::size_t first, std::size_t size, BlockWriter& trace) {
  const RangeTrace<kShortRange>& rangeTrace = kShortRangeTraces[size - first];
  std::size_t merges = 0;
  try {
    sortShortRangeOfLength(A + first, size - first, merges, std::make_index_sequence<kShortRange + 1>());
  } catch (...) {
    trace.flushAfterFailure(rangeTrace.before(merges));
    throw;
  }
  trace.write(rangeTrace.whole());
}

}  // namespace

void sortTraced(std::int64_t* A, std::size_t first, std::size_t size, BlockWriter& trace) {
  // Tested without a sum, which would wrap for a range that starts at the top index.
  if (first >= size || size - first < 2) {
    trace.write(kRangeDoneLine);  // fewer than two elements
    return;
  }
  if (size - first <= kShortRange) {
    sortShortRangeTraced(A, first, size, trace);
    return;
  }
  // Equal to (first + size) / 2, without the overflow.
  const std::size_t middle = first + leftHalfLength(size - first);
  sortTraced(A, first, middle, trace);
  sortTraced(A, middle, size, trace);
  mergeTraced(A, first, middle, size, trace);
  trace.write(kRangeDoneLine);
}

}  // namespace tris::detail
