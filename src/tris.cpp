#include "tris.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <string_view>

namespace {

// The merge sort's trace lines.
constexpr std::string_view kSortDoneLine = "Tri fusion\n";
constexpr std::string_view kRangeDoneLine = "Sous Tri fusion\n";
constexpr std::string_view kBlocksObtainedLine = "Malloc\n";
constexpr std::string_view kRunsCopiedLine = "CopySousTable\n";

// Collects trace lines and hands them to std::cout a block at a time, which costs one stream
// call per block rather than one per line. Nothing else writes to the stream while a sort runs,
// so the lines still reach it in program order.
class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Hands over what is left when a sort is cut short by an exception.
  ~Trace() {
    try {
      flush();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the stream's state records the failure
    }
  }

  void write(std::string_view line) {
    if (line.size() > block_.size() - used_) {
      flush();
    }
    std::copy(line.begin(), line.end(), block_.data() + used_);
    used_ += line.size();
  }

  void flush() {
    if (used_ != 0) {
      const auto count = static_cast<std::streamsize>(used_);
      used_ = 0;
      std::cout.write(block_.data(), count);
    }
  }

 private:
  std::array<char, 4096> block_;  // only the first used_ characters are ever read
  std::size_t used_ = 0;
};

// Merges the sorted runs left[0, n1) and right[0, n2) into out[0, n1 + n2), each element landing
// where the plain front-to-back merge would put it: elements rank by value and, on equal values,
// the right run's first. The lower half of the output is filled from the front (smallest first)
// and the upper half from the back (largest first) in the same loop; the two halves hold disjoint
// elements, so the two chains of comparisons are independent and run side by side in the
// processor. Each step is written without a branch on the comparison, which is unpredictable.
class RunMerger {
 public:
  RunMerger(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
            std::int64_t* out)
      : left_(left),
        right_(right),
        out_(out),
        n1_(n1),
        n2_(n2),
        backLeft_(n1),
        backRight_(n2),
        backOut_(n1 + n2) {}

  void merge() {
    std::size_t frontSteps = (n1_ + n2_) / 2;
    std::size_t backSteps = n1_ + n2_ - frontSteps;
    // In `steps` steps no run can be used up at either end, so the steps need no checks.
    for (;;) {
      const std::size_t steps =
          std::min({frontSteps, n1_ - frontLeft_, n2_ - frontRight_, backLeft_, backRight_});
      if (steps == 0) {
        break;
      }
      for (std::size_t step = 0; step < steps; ++step) {
        frontStep();
        backStep();
      }
      frontSteps -= steps;
      backSteps -= steps;
    }
    for (; frontSteps != 0; --frontSteps) {
      checkedFrontStep();
    }
    for (; backSteps != 0; --backSteps) {
      checkedBackStep();
    }
  }

 private:
  // Places the smallest element left at the front; both runs have one there.
  void frontStep() {
    const std::int64_t l = left_[frontLeft_];
    const std::int64_t r = right_[frontRight_];
    const bool takeLeft = l < r;
    out_[frontOut_++] = takeLeft ? l : r;
    frontLeft_ += static_cast<std::size_t>(takeLeft);
    frontRight_ += static_cast<std::size_t>(!takeLeft);
  }

  // Places the largest element left at the back; both runs have one there.
  void backStep() {
    const std::int64_t l = left_[backLeft_ - 1];
    const std::int64_t r = right_[backRight_ - 1];
    const bool takeLeft = !(l < r);
    out_[--backOut_] = takeLeft ? l : r;
    backLeft_ -= static_cast<std::size_t>(takeLeft);
    backRight_ -= static_cast<std::size_t>(!takeLeft);
  }

  void checkedFrontStep() {
    if (frontLeft_ == n1_) {
      out_[frontOut_++] = right_[frontRight_++];
    } else if (frontRight_ == n2_) {
      out_[frontOut_++] = left_[frontLeft_++];
    } else {
      frontStep();
    }
  }

  void checkedBackStep() {
    if (backLeft_ == 0) {
      out_[--backOut_] = right_[--backRight_];
    } else if (backRight_ == 0) {
      out_[--backOut_] = left_[--backLeft_];
    } else {
      backStep();
    }
  }

  const std::int64_t* left_;
  const std::int64_t* right_;
  std::int64_t* out_;
  std::size_t n1_;
  std::size_t n2_;
  std::size_t frontLeft_ = 0;  // next unread element at the front of each run, next slot to fill
  std::size_t frontRight_ = 0;
  std::size_t frontOut_ = 0;
  std::size_t backLeft_;  // one past the last unread element at the back of each run, and of the slots
  std::size_t backRight_;
  std::size_t backOut_;
};

void mergeTraced(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size, Trace& trace) {
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  // Both blocks are owned before the array is touched: if the second request fails, the first
  // is released and the array is as it was.
  auto ag = std::make_unique_for_overwrite<std::int64_t[]>(n1);
  auto ad = std::make_unique_for_overwrite<std::int64_t[]>(n2);
  trace.write(kBlocksObtainedLine);
  copySousTable(A, ag.get(), first, n1);
  copySousTable(A, ad.get(), middle, n2);
  trace.write(kRunsCopiedLine);
  RunMerger(ag.get(), n1, ad.get(), n2, A + first).merge();
  ag.reset();  // the left block goes back first
  ad.reset();
}

void sortTraced(std::int64_t* A, std::size_t first, std::size_t size, Trace& trace) {
  if (first + 1 < size) {
    // Equal to (first + size) / 2, without the overflow: an odd range gives the right run more.
    const std::size_t middle = first + (size - first) / 2;
    sortTraced(A, first, middle, trace);
    sortTraced(A, middle, size, trace);
    mergeTraced(A, first, middle, size, trace);
  }
  trace.write(kRangeDoneLine);
}

}  // namespace

void triInsertion(std::int64_t* A, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const std::int64_t cle = A[i];
    if (!(A[i - 1] > cle)) {
      continue;  // already in place
    }
    std::size_t j = i;
    if (cle < A[0]) {
      // The key goes to the front: every element before it moves up by one.
      std::move_backward(A, A + i, A + i + 1);
      j = 0;
    } else {
      // A[0] <= cle ends the scan, so it needs no test of the position.
      do {
        A[j] = A[j - 1];
        --j;
      } while (A[j - 1] > cle);
    }
    A[j] = cle;
  }
}

void triFusion(std::int64_t* A, std::size_t size) {
  Trace trace;
  sortTraced(A, 0, size, trace);
  trace.write(kSortDoneLine);
  trace.flush();
}

void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size) {
  Trace trace;
  sortTraced(A, first, size, trace);
  trace.flush();
}

void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size) {
  Trace trace;
  mergeTraced(A, first, middle, size, trace);
  trace.flush();
}

void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id, std::size_t size) {
  std::copy_n(mainT + id, size, underT);
}
