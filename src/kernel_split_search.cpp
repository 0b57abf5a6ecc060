// The split search: where a merge's output divides between its two runs.

#include "kernel_split_search.h"

#include <algorithm>

namespace tris::detail {

namespace {

// How many parts a round of the search in a window divides what is left into, by testing the
// places between them; the tests of a round do not wait on one another.
constexpr std::size_t kPartsPerRound = 8;

// How many answers a window holds: two rounds tell them apart.
constexpr std::size_t kWindow = kPartsPerRound * kPartsPerRound;

// Left element a goes before right element b exactly when left[a] < right[b], so the answer is
// the first i at which left[i] no longer goes before right[count - i - 1]; that test turns false
// once and stays false.
class SplitTest {
 public:
  SplitTest(std::size_t count, const std::int64_t* left, const std::int64_t* right)
      : count_(count), left_(left), right_(right) {}

  // Whether the answer is larger than i.
  [[nodiscard]] bool passes(std::size_t i) const { return left_[i] < right_[count_ - i - 1]; }

  // The answer, which lies in [low, high], by halving the range. Each round keeps one half by a
  // choice made with arithmetic, which compilers do not turn into a branch: a branch on it would
  // mispredict half the time.
  [[nodiscard]] std::size_t byHalving(std::size_t low, std::size_t high) const {
    std::size_t base = low;  // the answer lies in [base, base + width]
    std::size_t width = high - low;
    while (width > 1) {
      const std::size_t half = width / 2;
      base = passes(base + half) ? base + half : base;
      width -= half;
    }
    return base + static_cast<std::size_t>(passes(base));
  }

  // The answer, which lies in [first, last], at most kWindow answers, in two rounds. A round
  // counts the places that pass among evenly spaced ones, and keeps the part after the last that
  // passes. A place past `lastPlace` is tested there instead, with the same outcome; where every
  // place passes, the count may run past `last`, which is then the answer.
  [[nodiscard]] std::size_t inWindow(std::size_t first, std::size_t last, std::size_t lastPlace) const {
    std::size_t base = first;
    for (std::size_t stride = kPartsPerRound; stride != 0; stride /= kPartsPerRound) {
      std::size_t passed = 0;
      for (std::size_t part = 1; part < kPartsPerRound; ++part) {
        passed += static_cast<std::size_t>(passes(std::min(base + part * stride - 1, lastPlace)));
      }
      base += passed * stride;
    }
    return std::min(base, last);
  }

 private:
  std::size_t count_;
  const std::int64_t* left_;
  const std::int64_t* right_;
};

}  // namespace

// The runs of most merges interleave evenly, and the answer then lies close to the middle of its
// range. So the search first tests the two ends of a window around that middle, and the two rounds
// within it at the same time: the branch on the ends predicts well, and each round waits for only
// one load from the runs, where halving the whole range waits for one load a halving. Runs that do
// not interleave are searched by halving.
std::size_t leftShareOfFirst(std::size_t count, const std::int64_t* left, std::size_t n1,
                             const std::int64_t* right, std::size_t n2) {
  const std::size_t low = count > n2 ? count - n2 : 0;
  const std::size_t high = std::min(count, n1);
  if (low == high) {
    return low;
  }
  const SplitTest test(count, left, right);
  const std::size_t middle = low + (high - low) / 2;
  const std::size_t first = middle - std::min(middle - low, kWindow / 2);
  const std::size_t last = std::min(high, first + kWindow - 1);
  const bool fromFirst = first == low || test.passes(first - 1);
  const bool toLast = last == high || !test.passes(last);
  if (!fromFirst || !toLast) {
    return test.byHalving(low, high);
  }
  return test.inWindow(first, last, std::min(last, high - 1));
}

}  // namespace tris::detail
