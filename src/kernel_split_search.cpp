// The split search: where a merge's output divides between its two runs.

#include "kernel_split_search.h"

#include <algorithm>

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

}  // namespace tris::detail
