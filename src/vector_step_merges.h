#pragma once

// The step merges of the vector merge kernel, over a lanes type V. Each step merges V::kLanes
// elements; a merge runs from the front or from the back, and writes the stretch of the output
// that it is given.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "compiler.h"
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
// elements, so once fewer than that are left unread in a run, they move to its pad: a front
// merge's to the pad's start, followed by copies of the largest value, and a back merge's to its
// end, behind copies of the smallest. Every read then stays inside the run or the pad: a run read
// out reads the pad's other half.
template <StepLanes V>
struct MergePads {
  std::array<std::int64_t, 2 * V::kLanes> left;
  std::array<std::int64_t, 2 * V::kLanes> right;
};

// One merge of left[0, n1) and right[0, n2) that writes the first `count` elements of their merge
// to out[0, count), V::kLanes elements a step, for runs of at least V::kLanes elements each. The
// register `largest_` holds the elements taken from the runs and not yet written, in descending
// order. A step takes the next V::kLanes elements of the run whose next element is smaller, and
// writes the smallest V::kLanes of the two registers in ascending order: each of those is at most
// every element left in either run, since the other run's next element is at least every element
// taken so far.
//
// While both runs hold a register's worth or more, steps need no tests (stepUnchecked). After
// that, step() moves a run's last elements to its pad, and a run with nothing left counts as an
// endless row of the largest value, so the merge goes on until its output is full. The elements
// written are the smallest of the runs and that row, and so the runs' own values: a copy of the
// largest value is written only where the runs hold that same value.
//
// A merge that writes only part of the output reads on past the elements it writes, as far as its
// steps take it, and may read elements whose place in the output another merge writes: it only
// reads the runs, and writes only its own stretch.
template <StepLanes V>
class FrontMerge {
 public:
  using Register = typename V::Register;
  static constexpr std::size_t kLanes = V::kLanes;

  // Takes the first register's worth of each run and writes the smallest of them; count is at
  // least kLanes and at most n1 + n2.
  FrontMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
             std::int64_t* out, std::size_t count)
      : left_(left + kLanes),
        leftEnd_(left + n1),
        right_(right + kLanes),
        rightEnd_(right + n2),
        out_(out + kLanes),
        outEnd_(out + count),
        largest_(V::reversed(V::load(right))) {
    writeSmallest(V::load(left), out);
  }

  // How many steps can be taken before a run might hold less than a register's worth, and that
  // write a whole register each.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(std::min({leftEnd_ - left_, rightEnd_ - right_, outEnd_ - out_})) /
           kLanes;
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

// The mirror image of FrontMerge: writes the largest `count` elements of the merge of left[0, n1)
// and right[0, n2) to the `count` places before outEnd, largest elements first, for runs of at
// least V::kLanes elements each and a count of whole registers' worth, one at least. The register
// `smallest_` holds the elements taken and not yet written, in descending order. A step takes the
// register's worth before the end of what is unread of the run whose last unread element is
// larger, and writes the largest of the two registers before what it wrote last: each of those is
// at least every element left. Once a run holds less than a register's worth before its start,
// it moves to its pad behind copies of the smallest value.
template <StepLanes V>
class BackMerge {
 public:
  using Register = typename V::Register;
  static constexpr std::size_t kLanes = V::kLanes;

  // Takes the last register's worth of each run and writes the largest of them.
  BackMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
            std::int64_t* outEnd,  // NOLINT(readability-non-const-parameter): the merge writes there
            std::size_t count)
      : leftBegin_(left),
        left_(left + n1 - kLanes),
        rightBegin_(right),
        right_(right + n2 - kLanes),
        out_(outEnd - kLanes),
        outBegin_(outEnd - count),
        smallest_(V::reversed(V::load(right + n2 - kLanes))) {
    writeLargest(V::load(left + n1 - kLanes), out_);
  }

  // How many steps can be taken before a run might hold less than a register's worth before its
  // start, within the count.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(std::min({left_ - leftBegin_, right_ - rightBegin_, out_ - outBegin_})) /
           kLanes;
  }

  // One step, within uncheckedSteps().
  void stepUnchecked() {
    const bool takeLeft = left_[-1] > right_[-1];
    const Register next = V::load(chosen(takeLeft, left_ - kStride<V>, right_ - kStride<V>));
    left_ -= kStride<V> * static_cast<std::ptrdiff_t>(takeLeft);
    right_ -= kStride<V> * static_cast<std::ptrdiff_t>(!takeLeft);
    out_ -= kStride<V>;
    writeLargest(next, out_);
  }

  // Takes the steps left, at any point of the merge. Inlined wherever it is called, for the
  // reason given at FrontMerge::step().
  TRIS_ALWAYS_INLINE void finish(MergePads<V>& pads) {
    for (std::size_t steps = static_cast<std::size_t>(out_ - outBegin_) / kLanes; steps != 0; --steps) {
      const Register next = nextRegister(pads);
      out_ -= kStride<V>;
      writeLargest(next, out_);
    }
  }

 private:
  // Moves a run's unread elements to the end of its pad, behind copies of the smallest value,
  // when less than a register's worth is left before the run's start. Once per run at most.
  static void padIfShort(const std::int64_t*& next, const std::int64_t*& begin, bool& padded,
                         std::array<std::int64_t, 2 * kLanes>& pad) {
    if (!padded && next - begin < kStride<V>) {
      const std::ptrdiff_t count = next - begin;
      std::copy(begin, next, pad.end() - count);
      std::fill(pad.begin(), pad.end() - count, std::numeric_limits<std::int64_t>::min());
      next = pad.data() + pad.size();
      begin = next - count;
      padded = true;
    }
  }

  // Reads the register's worth before the unread end of the run whose last unread element is
  // larger. When neither run has any left, the right one's pad is read where it stands.
  TRIS_ALWAYS_INLINE Register nextRegister(MergePads<V>& pads) {
    padIfShort(left_, leftBegin_, leftPadded_, pads.left);
    padIfShort(right_, rightBegin_, rightPadded_, pads.right);
    const bool leftHas = left_ > leftBegin_;
    const bool rightHas = right_ > rightBegin_;
    const bool leftLarger = left_[-1] > right_[-1];
    const bool takeLeft = leftHas && (!rightHas || leftLarger);
    const Register next = V::load(chosen(takeLeft, left_ - kStride<V>, right_ - kStride<V>));
    left_ -= kStride<V> * static_cast<std::ptrdiff_t>(takeLeft);
    right_ -= kStride<V> * static_cast<std::ptrdiff_t>(!takeLeft && rightHas);
    return next;
  }

  // Merges `next`, ascending, with the held register and writes the largest elements to `to`.
  void writeLargest(Register next, std::int64_t* to) {
    const Halves<V> halves = V::stepHalves(smallest_, next);
    V::store(to, V::template sortBitonic<true>(halves.largest));
    smallest_ = V::template sortBitonic<false>(halves.smallest);
  }

  const std::int64_t* leftBegin_;  // each run's start, and one past its last unread element
  const std::int64_t* left_;
  const std::int64_t* rightBegin_;
  const std::int64_t* right_;
  std::int64_t* out_;  // the lowest place written so far, and the start of the stretch to write
  std::int64_t* outBegin_;
  Register smallest_;
  bool leftPadded_ = false;
  bool rightPadded_ = false;
};

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE
