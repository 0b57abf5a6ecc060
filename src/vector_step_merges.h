#pragma once

// The step merges of the vector merge kernel, over a lanes type V. Each step merges V::kLanes
// elements; a merge runs from the front, from the back, or from both ends at once.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "compiler.h"
#include "kernel_split_search.h"
#include "vector_contract.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

// Returns `first` if `takeFirst`, else `second`, chosen by arithmetic on the addresses. Compilers
// turn the plain conditional into a branch, which mispredicts on every other step of a merge.
// Clang sees through the arithmetic and makes the branch all the same unless the mask's origin
// is hidden from it.
inline const std::int64_t* chosen(bool takeFirst, const std::int64_t* first, const std::int64_t* second) {
  const auto a = reinterpret_cast<std::uintptr_t>(first);
  const auto b = reinterpret_cast<std::uintptr_t>(second);
  std::uintptr_t all = 0 - static_cast<std::uintptr_t>(takeFirst);  // all ones, or none
  TRIS_HIDE(all, "r");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): arithmetic is the point, so that no branch is made
  return reinterpret_cast<const std::int64_t*>(b ^ ((a ^ b) & all));
}

// How far a step moves along a run: V::kLanes elements.
template <StepLanes V>
inline constexpr auto kStride = static_cast<std::ptrdiff_t>(V::kLanes);

// Blocks of a vector merge's own for the last elements of its runs. A read takes V::kLanes
// elements, so once fewer than that are left unread in a run, they move to its pad, followed by
// copies of the largest value. Every read then stays inside the run or the pad.
template <StepLanes V>
struct MergePads {
  std::array<std::int64_t, 2 * V::kLanes> left;  // a run read out to its end reads the pad's second half
  std::array<std::int64_t, 2 * V::kLanes> right;
};

// One merge of left[0, n1) and right[0, n2) into out[0, n1 + n2), V::kLanes elements a step, for
// runs of at least V::kLanes elements each. The register `largest_` holds the elements taken
// from the runs and not yet written, in descending order. A step takes the next V::kLanes
// elements of the run whose next element is smaller, and writes the smallest V::kLanes of the
// two registers in ascending order: each of those is at most every element left in either run,
// since the other run's next element is at least every element taken so far.
//
// While both runs hold a register's worth or more, steps need no tests (stepUnchecked). After
// that, step() moves a run's last elements to its pad, and a run with nothing left counts as an
// endless row of the largest value, so the merge goes on until the output is full. The elements
// written are the smallest of the runs and that row, and so the runs' own values: a copy of the
// largest value is written only where the runs hold that same value.
template <StepLanes V>
class FrontMerge {
 public:
  using Register = typename V::Register;
  static constexpr std::size_t kLanes = V::kLanes;

  // Takes the first register's worth of each run and writes the smallest of them.
  FrontMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
             std::int64_t* out)
      : left_(left + kLanes),
        leftEnd_(left + n1),
        right_(right + kLanes),
        rightEnd_(right + n2),
        out_(out + kLanes),
        outEnd_(out + n1 + n2),
        largest_(V::reversed(V::load(right))) {
    writeSmallest(V::load(left), out);
  }

  // How many steps can be taken before a run might hold less than a register's worth.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(std::min(leftEnd_ - left_, rightEnd_ - right_)) / kLanes;
  }

  // One step, within uncheckedSteps(), before any run is read from its pad.
  void stepUnchecked() {
    const bool takeLeft = *left_ < *right_;
    const Register next = V::load(chosen(takeLeft, left_, right_));
    left_ += kStride<V> * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += kStride<V> * static_cast<std::ptrdiff_t>(!takeLeft);
    writeSmallest(next, out_);
    out_ += kLanes;
  }

  // How many steps are left that write a whole register each.
  [[nodiscard]] std::size_t wholeSteps() const { return static_cast<std::size_t>(outEnd_ - out_) / kLanes; }

  [[nodiscard]] const std::int64_t* nextLeft() const { return left_; }
  [[nodiscard]] const std::int64_t* nextRight() const { return right_; }

  // Ends the merge earlier. Another merge takes what lies from the given ends on, and writes it
  // from outEnd on. This is called before any step has read a run's pad.
  void endAt(const std::int64_t* leftEnd, const std::int64_t* rightEnd, std::int64_t* outEnd) {
    leftEnd_ = leftEnd;
    rightEnd_ = rightEnd;
    outEnd_ = outEnd;
  }

  // Takes one step, within wholeSteps(), at any point of the merge. This and finish() are
  // inlined wherever they are called, as the unchecked steps are. A merge whose method is called
  // lives in memory, and its held register is stored and loaded again on every step.
  TRIS_ALWAYS_INLINE void step(MergePads<V>& pads) {
    writeSmallest(nextRegister(pads), out_);
    out_ += kLanes;
  }

  // Takes the steps left. The last step writes the elements that the output still lacks, fewer
  // than a register's worth.
  TRIS_ALWAYS_INLINE void finish(MergePads<V>& pads) {
    for (std::size_t steps = wholeSteps(); steps != 0; --steps) {
      step(pads);
    }
    if (out_ != outEnd_) {
      V::storeFirst(out_, takeSmallest(nextRegister(pads)), static_cast<std::size_t>(outEnd_ - out_));
      out_ = outEnd_;
    }
  }

 private:
  // Moves a run's unread elements to its pad when less than a register's worth is left. This
  // happens once per run at most, so the test is a branch that predicts well.
  static void padIfShort(const std::int64_t*& next, const std::int64_t*& end, bool& padded,
                         std::array<std::int64_t, 2 * kLanes>& pad) {
    if (!padded && end - next < kStride<V>) {
      const std::ptrdiff_t count = end - next;
      std::fill(std::copy(next, end, pad.begin()), pad.end(), std::numeric_limits<std::int64_t>::max());
      next = pad.data();
      end = pad.data() + count;
      padded = true;
    }
  }

  // Reads the next register's worth of the run whose next element is smaller. When neither run
  // has any left, the right one's pad is read where it stands. Inlined into every step, for the
  // reason given at step().
  TRIS_ALWAYS_INLINE Register nextRegister(MergePads<V>& pads) {
    padIfShort(left_, leftEnd_, leftPadded_, pads.left);
    padIfShort(right_, rightEnd_, rightPadded_, pads.right);
    const bool leftHas = left_ < leftEnd_;
    const bool rightHas = right_ < rightEnd_;
    const bool leftSmaller = *left_ < *right_;
    const bool takeLeft = leftHas && (!rightHas || leftSmaller);
    const Register next = V::load(chosen(takeLeft, left_, right_));
    left_ += kStride<V> * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += kStride<V> * static_cast<std::ptrdiff_t>(!takeLeft && rightHas);
    return next;
  }

  // Merges `next`, ascending, with the held register: keeps the largest elements and returns the
  // smallest in ascending order.
  Register takeSmallest(Register next) {
    const Halves<V> halves = V::stepHalves(largest_, next);
    largest_ = V::template sortBitonic<false>(halves.largest);
    return V::template sortBitonic<true>(halves.smallest);
  }

  // Does what takeSmallest does, and writes the smallest elements to `to`.
  void writeSmallest(Register next, std::int64_t* to) { V::store(to, takeSmallest(next)); }

  const std::int64_t* left_;  // next unread element of each run, and the end of the unread ones
  const std::int64_t* leftEnd_;
  const std::int64_t* right_;
  const std::int64_t* rightEnd_;
  std::int64_t* out_;  // next place to write
  std::int64_t* outEnd_;
  Register largest_;
  bool leftPadded_ = false;
  bool rightPadded_ = false;
};

// The mirror image of FrontMerge: merges two runs from their ends, largest elements first, for
// runs of at least V::kLanes elements each. The register `smallest_` holds the elements taken
// and not yet written, in descending order. A step takes the register's worth before the end of
// what is unread of the run whose last unread element is larger, and writes the largest of the
// two registers before what it wrote last: each of those is at least every element left.
template <StepLanes V>
class BackMerge {
 public:
  using Register = typename V::Register;
  static constexpr std::size_t kLanes = V::kLanes;

  // Takes the last register's worth of each run and writes the largest of them.
  BackMerge(const std::int64_t* leftEnd, const std::int64_t* rightEnd,
            std::int64_t* outEnd)  // NOLINT(readability-non-const-parameter): the merge writes there
      : left_(leftEnd - kStride<V>),
        right_(rightEnd - kStride<V>),
        out_(outEnd - kStride<V>),
        smallest_(V::reversed(V::load(rightEnd - kStride<V>))) {
    writeLargest(V::load(leftEnd - kStride<V>), out_);
  }

  // One step; the caller makes sure that a register's worth is unread before the run's end.
  void stepUnchecked() {
    const bool takeLeft = left_[-1] > right_[-1];
    const Register next = V::load(chosen(takeLeft, left_ - kStride<V>, right_ - kStride<V>));
    left_ -= kStride<V> * static_cast<std::ptrdiff_t>(takeLeft);
    right_ -= kStride<V> * static_cast<std::ptrdiff_t>(!takeLeft);
    out_ -= kStride<V>;
    writeLargest(next, out_);
  }

  // One past the last unread element of each run, and the first place written.
  [[nodiscard]] const std::int64_t* leftEnd() const { return left_; }
  [[nodiscard]] const std::int64_t* rightEnd() const { return right_; }
  [[nodiscard]] std::int64_t* written() const { return out_; }

 private:
  // Merges `next`, ascending, with the held register and writes the largest elements to `to`.
  void writeLargest(Register next, std::int64_t* to) {
    const Halves<V> halves = V::stepHalves(smallest_, next);
    V::store(to, V::template sortBitonic<true>(halves.largest));
    smallest_ = V::template sortBitonic<false>(halves.smallest);
  }

  const std::int64_t* left_;
  const std::int64_t* right_;
  std::int64_t* out_;
  Register smallest_;
};

// A merge from both ends at once, for runs of at least two registers' worth each. A FrontMerge
// works from the front and a BackMerge from the back, two independent chains of steps, while both
// can step without meeting. Then the back merge hands its held register back, and the front merge
// finishes the middle. The held elements are the smallest of what the back merge read, so they
// are the first elements that it read of each run, and the front merge takes them as unread.
template <StepLanes V>
class TwoEndedVectorMerge {
 public:
  static constexpr std::size_t kLanes = V::kLanes;

  TwoEndedVectorMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                      std::int64_t* out)  // NOLINT(readability-non-const-parameter): both merges write there
      : front_(left, n1, right, n2, out),
        back_(left + n1, right + n2, out + n1 + n2),
        leftEnd_(left + n1),
        rightEnd_(right + n2) {}

  // How many steps at both ends can be taken before the two could read the same elements.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(
               std::min(back_.leftEnd() - front_.nextLeft(), back_.rightEnd() - front_.nextRight())) /
           (2 * kLanes);
  }

  void stepUnchecked() {
    front_.stepUnchecked();
    back_.stepUnchecked();
  }

  // Stops the back merge. Its held elements become unread elements of the front merge's runs,
  // and the front merge's output now ends where the back merge's output begins.
  void handBack() {
    const auto leftRead = static_cast<std::size_t>(leftEnd_ - back_.leftEnd());
    const auto rightRead = static_cast<std::size_t>(rightEnd_ - back_.rightEnd());
    const std::size_t fromLeft =
        leftShareOfFirst(kLanes, back_.leftEnd(), leftRead, back_.rightEnd(), rightRead);
    front_.endAt(back_.leftEnd() + fromLeft, back_.rightEnd() + (kLanes - fromLeft), back_.written());
  }

  FrontMerge<V>& front() { return front_; }

 private:
  FrontMerge<V> front_;
  BackMerge<V> back_;
  const std::int64_t* leftEnd_;
  const std::int64_t* rightEnd_;
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
