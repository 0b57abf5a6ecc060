// The scalar merge kernel: branch-free merges from both ends, split in two for longer merges.

#include "kernel_scalar.h"

#include "kernel_split_search.h"
#include "kernel_two_ended_merge.h"
#include "kernel_unchecked_steps.h"
#include "merge_bounds.h"

namespace tris::detail {

// A short merge is one two-ended merge. A longer one is first split at the middle of its output,
// so that the two halves are two independent two-ended merges whose four chains of comparisons
// run side by side.
void mergeScalar(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out) {
  if (n1 + n2 >= kSplitFrom) {
    const std::size_t half = (n1 + n2) / 2;
    const std::size_t i = leftShareOfFirst(half, left, n1, right, n2);
    const std::size_t j = half - i;
    TwoEndedMerge lower(left, i, right, j, out);
    TwoEndedMerge upper(left + i, n1 - i, right + j, n2 - j, out + half);
    takeUncheckedSteps(lower, upper);
    lower.finish();
    upper.finish();
    return;
  }
  TwoEndedMerge merge(left, n1, right, n2, out);
  takeUncheckedSteps(merge);
  merge.finish();
}

}  // namespace tris::detail
