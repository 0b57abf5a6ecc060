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
  std::array<char, 4096> block_{};
  std::size_t used_ = 0;
};

// Merges the sorted runs left[0, n1) and right[0, n2) into out; on equal heads the right
// run's element goes first. Written without a branch on the comparison, which is unpredictable.
void mergeRuns(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
               std::int64_t* out) {
  std::size_t indg = 0;
  std::size_t indd = 0;
  while (indg < n1 && indd < n2) {
    const bool takeLeft = left[indg] < right[indd];
    *out++ = takeLeft ? left[indg] : right[indd];
    indg += static_cast<std::size_t>(takeLeft);
    indd += static_cast<std::size_t>(!takeLeft);
  }
  out = std::copy(left + indg, left + n1, out);
  std::copy(right + indd, right + n2, out);
}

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
  mergeRuns(ag.get(), n1, ad.get(), n2, A + first);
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
    std::size_t j = i - 1;
    // j wraps to the all-ones value when it steps below position 0.
    while (j != static_cast<std::size_t>(-1) && A[j] > cle) {
      A[j + 1] = A[j];
      --j;
    }
    A[j + 1] = cle;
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
