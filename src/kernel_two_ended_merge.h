#pragma once

// The scalar kernel's merge from both ends at once, without branches on the elements.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tris::detail {

// Merges the sorted runs left[0, n1) and right[0, n2) into out[0, n1 + n2), each element landing
// where the plain front-to-back merge would put it: elements rank by value and, on equal values,
// the right run's first. The output is filled from the front (smallest first) and from the back
// (largest first) in the same loop; the two ends hold disjoint elements, so the two chains of
// comparisons are independent and run side by side in the processor. Each step is written
// without a branch on the comparison, which is unpredictable.
class TwoEndedMerge {
 public:
  TwoEndedMerge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                std::int64_t* out)
      : frontLeft_(left),
        frontRight_(right),
        frontOut_(out),
        backLeft_(left + n1),
        backRight_(right + n2),
        backOut_(out + n1 + n2),
        leftEnd_(left + n1),
        rightEnd_(right + n2),
        leftBegin_(left),
        rightBegin_(right),
        middle_(out + (n1 + n2) / 2) {}

  // Returns how many steps both ends can take before a run may be used up at either end.
  [[nodiscard]] std::size_t uncheckedSteps() const {
    // The back has as many steps left as the front, or one more.
    return std::min({count(frontOut_, middle_), count(frontLeft_, leftEnd_), count(frontRight_, rightEnd_),
                     count(leftBegin_, backLeft_), count(rightBegin_, backRight_)});
  }

  // Takes one step at each end, within uncheckedSteps().
  void stepUnchecked() {
    frontStep();
    backStep();
  }

  // Takes the steps left, checking for used-up runs.
  void finish() {
    while (frontOut_ != middle_) {
      checkedFrontStep();
    }
    while (backOut_ != middle_) {
      checkedBackStep();
    }
  }

 private:
  static std::size_t count(const std::int64_t* begin, const std::int64_t* end) {
    return static_cast<std::size_t>(end - begin);
  }

  // Places the smallest element left at the front; both runs have one there.
  void frontStep() {
    const std::int64_t l = *frontLeft_;
    const std::int64_t r = *frontRight_;
    const bool takeLeft = l < r;
    *frontOut_++ = takeLeft ? l : r;
    frontLeft_ += static_cast<std::ptrdiff_t>(takeLeft);
    frontRight_ += static_cast<std::ptrdiff_t>(!takeLeft);
  }

  // Places the largest element left at the back; both runs have one there.
  void backStep() {
    const std::int64_t l = backLeft_[-1];
    const std::int64_t r = backRight_[-1];
    const bool takeLeft = !(l < r);
    *--backOut_ = takeLeft ? l : r;
    backLeft_ -= static_cast<std::ptrdiff_t>(takeLeft);
    backRight_ -= static_cast<std::ptrdiff_t>(!takeLeft);
  }

  void checkedFrontStep() {
    if (frontLeft_ == leftEnd_) {
      *frontOut_++ = *frontRight_++;
    } else if (frontRight_ == rightEnd_) {
      *frontOut_++ = *frontLeft_++;
    } else {
      frontStep();
    }
  }

  void checkedBackStep() {
    if (backLeft_ == leftBegin_) {
      *--backOut_ = *--backRight_;
    } else if (backRight_ == rightBegin_) {
      *--backOut_ = *--backLeft_;
    } else {
      backStep();
    }
  }

  const std::int64_t* frontLeft_;  // next unread element at the front of each run, next slot
  const std::int64_t* frontRight_;
  std::int64_t* frontOut_;
  const std::int64_t* backLeft_;  // one past the last unread element at the back, and slot
  const std::int64_t* backRight_;
  std::int64_t* backOut_;
  const std::int64_t* leftEnd_;
  const std::int64_t* rightEnd_;
  const std::int64_t* leftBegin_;
  const std::int64_t* rightBegin_;
  const std::int64_t* middle_;  // the front fills the slots before it, the back the others
};

}  // namespace tris::detail
