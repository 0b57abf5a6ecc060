#include "merge_scalar.h"

namespace tris::detail {

// Left element a goes before right element b exactly when left[a] < right[b], so the answer is
// the first i at which left[i] no longer goes before right[count - i - 1]; that test turns false
// once and stays false.
std::size_t leftShareOfFirst(std::size_t count, const std::int64_t* left, std::size_t n1,
                             const std::int64_t* right, std::size_t n2) {
  const std::size_t low = count > n2 ? count - n2 : 0;
  const std::size_t high = std::min(count, n1);
  if (low == high) {
    return low;
  }
  const auto goesBefore = [&](std::size_t i) { return left[i] < right[count - i - 1]; };
  // The answer lies in [base, base + width]. Each round keeps one half of the range by a choice
  // made with arithmetic, which compilers do not turn into a branch: a branch on it would
  // mispredict half the time.
  std::size_t base = low;
  std::size_t width = high - low;
  while (width > 1) {
    const std::size_t half = width / 2;
    base = goesBefore(base + half) ? base + half : base;
    width -= half;
  }
  return base + static_cast<std::size_t>(goesBefore(base));
}

// A short merge is one two-ended merge. A longer one is first split at the middle of its output,
// so that the two halves are two independent two-ended merges whose four chains of comparisons
// run side by side.
void mergeScalar(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out) {
  // Below this many elements, one two-ended merge beats two: the split search and the second
  // merge's set-up cost more than its two extra chains bring.
  constexpr std::size_t kSplitFrom = 64;
  if (n1 + n2 < kSplitFrom) {
    TwoEndedMerge merge(left, n1, right, n2, out);
    for (std::size_t steps = merge.uncheckedSteps(); steps != 0; steps = merge.uncheckedSteps()) {
      for (std::size_t step = 0; step < steps; ++step) {
        merge.step();
      }
    }
    merge.finish();
    return;
  }
  const std::size_t half = (n1 + n2) / 2;
  const std::size_t i = leftShareOfFirst(half, left, n1, right, n2);
  const std::size_t j = half - i;
  TwoEndedMerge lower(left, i, right, j, out);
  TwoEndedMerge upper(left + i, n1 - i, right + j, n2 - j, out + half);
  for (;;) {
    const std::size_t steps = std::min(lower.uncheckedSteps(), upper.uncheckedSteps());
    if (steps == 0) {
      break;
    }
    for (std::size_t step = 0; step < steps; ++step) {
      lower.step();
      upper.step();
    }
  }
  lower.finish();
  upper.finish();
}

}  // namespace tris::detail
