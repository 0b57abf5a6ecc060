#pragma once

// The step merges of the vector merge kernel: four elements a step, from the front, from the
// back, and from both ends at once.
// Included by merge_avx2.cpp alone, and only where it builds the vector kernel: x86-64, by GCC or
// Clang. Every function that touches a register is compiled for AVX2 alone, so that the rest of
// the program runs on any x86-64 processor.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "avx2_lanes.h"
#include "split_search.h"

namespace tris::detail {

// Eight elements split into the smallest four and the largest four, each in a bitonic order.
struct HalvesOfEight {
  Lanes smallest;
  Lanes largest;
};

// Splits the eight elements of `descending`, four in descending order, and of `ascending`, four
// in ascending order. Together they form a bitonic sequence, so level 1 of a bitonic merge
// network, lane i of one meeting lane i of the other, puts the smaller of each pair among the
// smallest four and the larger among the largest four.
//
// Given two blends on one comparison's mask, GCC recomputes the mask from its sign bits first, one
// more instruction on the merge's chain of steps: the second blend takes the mask hidden, which
// GCC cannot share.
[[gnu::target("avx2")]] inline HalvesOfEight halvesOfEight(Lanes descending, Lanes ascending) {
  const Lanes greater = _mm256_cmpgt_epi64(descending, ascending);  // all ones where descending's is larger
  return {_mm256_blendv_epi8(descending, ascending, blendMask(greater)),
          _mm256_blendv_epi8(ascending, descending, hiddenMask(greater))};
}

// Blocks of a vector merge's own for the last elements of its runs. A read takes four elements,
// so once fewer than four of a run are left unread they move to its pad, followed by copies of
// the largest value: every read then stays inside the run or the pad.
struct MergePads {
  std::array<std::int64_t, 8> left;  // a run read out to its end reads the pad's second half
  std::array<std::int64_t, 8> right;
};

// One merge of left[0, n1) and right[0, n2) into out[0, n1 + n2), four elements a step, for
// runs of at least four elements each. The register `largest_` holds the four elements taken
// from the runs and not yet written, in descending order. A step takes the next four elements of
// the run whose next element is smaller, and writes the smallest four of the eight in ascending
// order: each of those is at most every element left in either run, since the other run's next
// element is at least every element taken so far.
//
// While both runs hold four or more, steps need no tests (stepUnchecked). After that, step()
// moves a run's last elements to its pad, and a run with nothing left counts as an endless row
// of the largest value; the merge so goes on until the output is full. The elements written are
// the smallest of the runs and that row, which are the runs' own values: a copy of the largest
// value can only be written where the runs hold that same value.
class VectorMerge {
 public:
  // Takes the first four elements of each run and writes the smallest four of them.
  [[gnu::target("avx2")]] VectorMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                      std::size_t n2, std::int64_t* out)
      : left_(left + 4),
        leftEnd_(left + n1),
        right_(right + 4),
        rightEnd_(right + n2),
        out_(out + 4),
        outEnd_(out + n1 + n2),
        largest_(reversed(loadLanes(right))) {
    writeSmallest(loadLanes(left), out);
  }

  // How many steps can be taken before a run might hold fewer than four elements.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(std::min(leftEnd_ - left_, rightEnd_ - right_)) / 4;
  }

  // One step, within uncheckedSteps(), before any run is read from its pad.
  [[gnu::target("avx2")]] void stepUnchecked() {
    const bool takeLeft = *left_ < *right_;
    const Lanes next = loadLanes(chosen(takeLeft, left_, right_));
    left_ += 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += 4 * static_cast<std::ptrdiff_t>(!takeLeft);
    writeSmallest(next, out_);
    out_ += 4;
  }

  // How many steps are left that write four elements each.
  [[nodiscard]] std::size_t wholeSteps() const { return static_cast<std::size_t>(outEnd_ - out_) / 4; }

  [[nodiscard]] const std::int64_t* nextLeft() const { return left_; }
  [[nodiscard]] const std::int64_t* nextRight() const { return right_; }

  // Ends the merge earlier: what lies from the given ends on is merged by another, into the
  // output from outEnd on. Called before any step has read a run's pad.
  void endAt(const std::int64_t* leftEnd, const std::int64_t* rightEnd, std::int64_t* outEnd) {
    leftEnd_ = leftEnd;
    rightEnd_ = rightEnd;
    outEnd_ = outEnd;
  }

  // One step, within wholeSteps(), at any point of the merge.
  [[gnu::target("avx2")]] void step(MergePads& pads) {
    writeSmallest(nextFour(pads), out_);
    out_ += 4;
  }

  // Takes the steps left; the last writes the one to three elements that the output still lacks.
  [[gnu::target("avx2")]] void finish(MergePads& pads) {
    for (std::size_t steps = wholeSteps(); steps != 0; --steps) {
      step(pads);
    }
    if (out_ != outEnd_) {
      storeFirstLanes(out_, takeSmallest(nextFour(pads)), static_cast<std::size_t>(outEnd_ - out_));
      out_ = outEnd_;
    }
  }

 private:
  // Moves a run's unread elements to its pad when fewer than four are left. Taken once per run
  // at most, so the test is a branch that predicts well.
  static void padIfShort(const std::int64_t*& next, const std::int64_t*& end, bool& padded,
                         std::array<std::int64_t, 8>& pad) {
    if (!padded && end - next < 4) {
      const std::ptrdiff_t count = end - next;
      std::fill(std::copy(next, end, pad.begin()), pad.end(), std::numeric_limits<std::int64_t>::max());
      next = pad.data();
      end = pad.data() + count;
      padded = true;
    }
  }

  // Reads the next four elements of the run whose next element is smaller. When neither run has
  // any left, the right one's pad is read where it stands.
  [[gnu::target("avx2")]] Lanes nextFour(MergePads& pads) {
    padIfShort(left_, leftEnd_, leftPadded_, pads.left);
    padIfShort(right_, rightEnd_, rightPadded_, pads.right);
    const bool leftHas = left_ < leftEnd_;
    const bool rightHas = right_ < rightEnd_;
    const bool leftSmaller = *left_ < *right_;
    const bool takeLeft = leftHas && (!rightHas || leftSmaller);
    const Lanes next = loadLanes(chosen(takeLeft, left_, right_));
    left_ += 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ += 4 * static_cast<std::ptrdiff_t>(!takeLeft && rightHas);
    return next;
  }

  // Merges `next`, ascending, with the held four: keeps the largest four and returns the
  // smallest four in ascending order.
  [[gnu::target("avx2")]] Lanes takeSmallest(Lanes next) {
    const HalvesOfEight halves = halvesOfEight(largest_, next);
    largest_ = sortBitonic(halves.largest, descending());
    return sortBitonic(halves.smallest, ascending());
  }

  // takeSmallest, writing the smallest four to `to`.
  [[gnu::target("avx2")]] void writeSmallest(Lanes next, std::int64_t* to) {
    storeLanes(to, takeSmallest(next));
  }

  const std::int64_t* left_;  // next unread element of each run, and the end of the unread ones
  const std::int64_t* leftEnd_;
  const std::int64_t* right_;
  const std::int64_t* rightEnd_;
  std::int64_t* out_;  // next place to write
  std::int64_t* outEnd_;
  Lanes largest_;
  bool leftPadded_ = false;
  bool rightPadded_ = false;
};

// The mirror image of VectorMerge: merges two runs from their ends, largest elements first, for
// runs of at least four elements each. The register `smallest_` holds the four elements taken
// and not yet written, in descending order. A step takes the four elements before the end of
// what is unread of the run whose last unread element is larger, and writes the largest four of
// the eight before what it wrote last: each of those is at least every element left.
class BackMerge {
 public:
  // Takes the last four elements of each run and writes the largest four of them.
  [[gnu::target("avx2")]] BackMerge(const std::int64_t* leftEnd, const std::int64_t* rightEnd,
                                    std::int64_t* outEnd)
      : left_(leftEnd - 4),
        right_(rightEnd - 4),
        out_(outEnd - 4),
        smallest_(reversed(loadLanes(rightEnd - 4))) {
    writeLargest(loadLanes(leftEnd - 4), out_);
  }

  // One step; the caller makes sure that four elements are unread before the run's end.
  [[gnu::target("avx2")]] void stepUnchecked() {
    const bool takeLeft = left_[-1] > right_[-1];
    const Lanes next = loadLanes(chosen(takeLeft, left_ - 4, right_ - 4));
    left_ -= 4 * static_cast<std::ptrdiff_t>(takeLeft);
    right_ -= 4 * static_cast<std::ptrdiff_t>(!takeLeft);
    out_ -= 4;
    writeLargest(next, out_);
  }

  // One past the last unread element of each run, and the first place written.
  [[nodiscard]] const std::int64_t* leftEnd() const { return left_; }
  [[nodiscard]] const std::int64_t* rightEnd() const { return right_; }
  [[nodiscard]] std::int64_t* written() const { return out_; }

 private:
  // Merges `next`, ascending, with the held four and writes the largest four to `to`.
  [[gnu::target("avx2")]] void writeLargest(Lanes next, std::int64_t* to) {
    const HalvesOfEight halves = halvesOfEight(smallest_, next);
    storeLanes(to, sortBitonic(halves.largest, ascending()));
    smallest_ = sortBitonic(halves.smallest, descending());
  }

  const std::int64_t* left_;
  const std::int64_t* right_;
  std::int64_t* out_;
  Lanes smallest_;
};

// A merge from both ends at once, for runs of at least eight elements each: a VectorMerge from
// the front and a BackMerge from the back, two independent chains of steps, while both can step
// without meeting. Then the back merge hands its four held elements back and the front merge
// finishes the middle: the four held are the smallest of what the back merge read, so they are
// the first elements of what it read of each run, and the front merge has them as unread.
class TwoEndedVectorMerge {
 public:
  [[gnu::target("avx2")]] TwoEndedVectorMerge(const std::int64_t* left, std::size_t n1,
                                              const std::int64_t* right, std::size_t n2, std::int64_t* out)
      : front_(left, n1, right, n2, out),
        back_(left + n1, right + n2, out + n1 + n2),
        leftEnd_(left + n1),
        rightEnd_(right + n2) {}

  // How many steps at both ends can be taken before the two could read the same elements.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    return static_cast<std::size_t>(
               std::min(back_.leftEnd() - front_.nextLeft(), back_.rightEnd() - front_.nextRight())) /
           8;
  }

  [[gnu::target("avx2")]] void stepUnchecked() {
    front_.stepUnchecked();
    back_.stepUnchecked();
  }

  // Stops the back merge: its held four become unread elements of the front merge's runs, whose
  // output now ends where the back merge's begins.
  void handBack() {
    const auto leftRead = static_cast<std::size_t>(leftEnd_ - back_.leftEnd());
    const auto rightRead = static_cast<std::size_t>(rightEnd_ - back_.rightEnd());
    const std::size_t fromLeft = leftShareOfFirst(4, back_.leftEnd(), leftRead, back_.rightEnd(), rightRead);
    front_.endAt(back_.leftEnd() + fromLeft, back_.rightEnd() + (4 - fromLeft), back_.written());
  }

  VectorMerge& front() { return front_; }

 private:
  VectorMerge front_;
  BackMerge back_;
  const std::int64_t* leftEnd_;
  const std::int64_t* rightEnd_;
};
}  // namespace tris::detail
