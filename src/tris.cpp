#include "tris.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "merge_kernels.h"
#include "unroll.h"

namespace {

using tris::detail::mergeRuns;
using tris::detail::TwoEndedMerge;

// The merge sort's trace lines.
constexpr std::string_view kSortDoneLine = "Tri fusion\n";
constexpr std::string_view kRangeDoneLine = "Sous Tri fusion\n";
constexpr std::string_view kBlocksObtainedLine = "Malloc\n";
constexpr std::string_view kRunsCopiedLine = "CopySousTable\n";

// Trace text is gathered in a stack block of this size and handed to the stream when it fills.
constexpr std::size_t kTraceBlockSize = std::size_t{64} << 10;

// Ranges of at most this many elements are sorted by sortShortRange.
constexpr std::size_t kShortRange = 16;

// A short range's merge of runs this long or longer first looks for one run wholly before the
// other. In random input that fails nearly always, and so predictably. For runs of one or two
// the outcome is close to a coin toss (with one element each, one run always lies before the
// other), and the branch would often be mispredicted.
constexpr std::size_t kShortRunsCheckedForOrder = 4;

// Collects trace text and hands it to a stream a block at a time, which costs one stream call
// per block rather than one per line.
class Trace {
 public:
  explicit Trace(std::ostream& out) : out_(out) {}
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Appends text, which may be longer than the block; hands the block over each time it fills.
  // The common case comes first and alone, so that a trace line's copy, of a length known where
  // it is written, compiles to a few moves rather than a call.
  void write(std::string_view text) {
    if (text.size() <= block_.size() - used_) {
      std::copy(text.begin(), text.end(), block_.data() + used_);
      used_ += text.size();
      return;
    }
    writeAcrossBlocks(text);
  }

  // Hands over what the block holds. What the stream throws goes on to the caller.
  void flush() {
    if (used_ != 0) {
      const auto count = static_cast<std::streamsize>(used_);
      used_ = 0;
      out_.write(block_.data(), count);
    }
  }

  // Appends text and hands everything over while another failure is on its way to the caller:
  // that failure is the one the caller hears of, so what the stream throws now is dropped, and
  // the stream's state keeps the record of it.
  void flushAfterFailure(std::string_view text = {}) noexcept {
    try {
      write(text);
      flush();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the stream's state records the failure
    }
  }

 private:
  // Fills the block, hands it over, and goes on with the rest of the text.
  void writeAcrossBlocks(std::string_view text) {
    while (text.size() > block_.size() - used_) {
      const std::size_t room = block_.size() - used_;
      std::copy_n(text.begin(), room, block_.data() + used_);
      used_ += room;
      text.remove_prefix(room);
      flush();
    }
    std::copy(text.begin(), text.end(), block_.data() + used_);
    used_ += text.size();
  }

  std::ostream& out_;
  std::array<char, kTraceBlockSize> block_;  // only the first used_ characters are ever read
  std::size_t used_ = 0;
};

// Runs traced work and hands its whole trace to the stream. When the work throws, the trace it
// wrote is handed over before the exception goes on to the caller.
template <typename Work>
void runTraced(std::ostream& out, Work work) {
  Trace trace(out);
  try {
    work(trace);
  } catch (...) {
    trace.flushAfterFailure();
    throw;
  }
  trace.flush();
}

// The trace of sorting a range of a given length, and where each of its merges' lines begin.
// The recursion splits a range by its length alone, so the text does not depend on where the
// range starts, and each length's text can be worked out once, at compile time.
struct RangeTrace {
  static constexpr std::size_t kLongest =
      (2 * kShortRange - 1) * kRangeDoneLine.size() +
      (kShortRange - 1) * (kBlocksObtainedLine.size() + kRunsCopiedLine.size());

  std::array<char, kLongest> text{};
  std::size_t size = 0;
  std::array<std::size_t, kShortRange> mergeStarts{};  // offset of each merge's "Malloc" line
  std::size_t merges = 0;

  constexpr void append(std::string_view line) {
    for (const char c : line) {
      text[size++] = c;
    }
  }

  // Follows the recursion of sortTraced over a range of `length` elements.
  constexpr void follow(std::size_t length) {
    if (length >= 2) {
      follow(length / 2);
      follow(length - length / 2);
      mergeStarts[merges++] = size;
      append(kBlocksObtainedLine);
      append(kRunsCopiedLine);
    }
    append(kRangeDoneLine);
  }

  // The trace written before the merge numbered `merge` (from 0) asked for its blocks.
  [[nodiscard]] constexpr std::string_view before(std::size_t merge) const {
    return {text.data(), mergeStarts[merge]};
  }
  [[nodiscard]] constexpr std::string_view whole() const { return {text.data(), size}; }
};

constexpr std::array<RangeTrace, kShortRange + 1> kShortRangeTraces = [] {
  std::array<RangeTrace, kShortRange + 1> traces{};
  for (std::size_t length = 0; length <= kShortRange; ++length) {
    traces[length].follow(length);
  }
  return traces;
}();

// Hands a block back to the global operator delete[].
struct ReleaseBlock {
  void operator()(std::int64_t* block) const noexcept { ::operator delete[](block); }
};

using Block = std::unique_ptr<std::int64_t[], ReleaseBlock>;

// Asks the global operator new[] for a block of n elements. It is called as a function: the
// request of a new-expression may be left out by the compiler when the block does not outlive
// it, as a short merge's blocks may not, and every request is part of what the sort does.
Block requestBlock(std::size_t n) {
  return Block(static_cast<std::int64_t*>(::operator new[](n * sizeof(std::int64_t))));
}

// Obtains the two blocks of a merge, the left one first. Both are owned before the array is
// touched: if the second request fails, the first is released and the array is as it was.
struct MergeBlocks {
  Block ag;
  Block ad;

  MergeBlocks(std::size_t n1, std::size_t n2) : ag(requestBlock(n1)), ad(requestBlock(n2)) {}

  // The left block goes back first.
  ~MergeBlocks() { ag.reset(); }
  MergeBlocks(const MergeBlocks&) = delete;
  MergeBlocks& operator=(const MergeBlocks&) = delete;
};

// When one run's copy lies wholly before the other's, as in input already in order or in reverse
// order, the merge would write that run and then the other: copies the blocks back in that order
// and returns true. (Where the left run's last equals the right run's first, the merge would write
// that right element first; the values are the same.) Both runs hold at least one element.
bool copiedBackInRunOrder(const std::int64_t* ag, std::size_t n1, const std::int64_t* ad, std::size_t n2,
                          std::int64_t* out) {
  if (ag[n1 - 1] <= ad[0]) {
    std::copy_n(ad, n2, std::copy_n(ag, n1, out));
    return true;
  }
  if (ad[n2 - 1] < ag[0]) {
    std::copy_n(ag, n1, std::copy_n(ad, n2, out));
    return true;
  }
  return false;
}

// Merges the sorted runs A[0, N1) and A[N1, N1 + N2) of a short range through copies in two
// heap blocks. A range is split with N2 equal to N1 or N1 + 1, so N1 steps at each end never
// find a run used up: before its step k each end has taken k < N1 elements, fewer than either
// run holds. The lengths are known at compile time, so the copies and the steps unfold into
// straight code.
template <std::size_t N1, std::size_t N2>
void mergeShortRuns(std::int64_t* A) {
  static_assert(N1 >= 1 && (N2 == N1 || N2 == N1 + 1));
  const MergeBlocks blocks(N1, N2);
  copySousTable(A, blocks.ag.get(), 0, N1);
  copySousTable(A, blocks.ad.get(), N1, N2);
  if constexpr (N1 >= kShortRunsCheckedForOrder) {
    if (copiedBackInRunOrder(blocks.ag.get(), N1, blocks.ad.get(), N2, A)) {
      return;
    }
  }
  TwoEndedMerge merge(blocks.ag.get(), N1, blocks.ad.get(), N2, A);
  // Unrolled at every optimization level: -O2 alone would keep the loop.
  TRIS_UNROLL(8)
  for (std::size_t k = 0; k < N1; ++k) {
    merge.step();
  }
  merge.finish();  // an odd range's middle element
}

// Sorts A[0, Length) with the recursion and heap requests of sortTraced but no trace; `merges`
// counts the merges done, for the trace of a sort cut short.
template <std::size_t Length>
void sortShortRange(std::int64_t* A, std::size_t& merges) {
  if constexpr (Length >= 2) {
    constexpr std::size_t n1 = Length / 2;
    sortShortRange<n1>(A, merges);
    sortShortRange<Length - n1>(A + n1, merges);
    mergeShortRuns<n1, Length - n1>(A);
    ++merges;
  }
}

// sortShortRange for a length known only at run time, at most kShortRange.
template <std::size_t... Lengths>
void sortShortRangeOfLength(std::int64_t* A, std::size_t length, std::size_t& merges,
                            std::index_sequence<Lengths...> /*every length*/) {
  ((length == Lengths ? sortShortRange<Lengths>(A, merges) : void()), ...);
}

// sortTraced for a range of at most kShortRange elements: the whole trace is written at once
// from the text worked out at compile time or, when a heap request fails, the part before the
// merge that failed.
void sortShortRangeTraced(std::int64_t* A, std::size_t first, std::size_t size, Trace& trace) {
  const RangeTrace& rangeTrace = kShortRangeTraces[size - first];
  std::size_t merges = 0;
  try {
    sortShortRangeOfLength(A + first, size - first, merges, std::make_index_sequence<kShortRange + 1>());
  } catch (...) {
    trace.flushAfterFailure(rangeTrace.before(merges));
    throw;
  }
  trace.write(rangeTrace.whole());
}

// Merges the runs' copies ag[0, n1) and ad[0, n2), n1 + n2 >= 1, into out.
void mergeBlocks(const std::int64_t* ag, std::size_t n1, const std::int64_t* ad, std::size_t n2,
                 std::int64_t* out) {
  if (n1 == 0 || n2 == 0) {
    std::copy_n(ad, n2, std::copy_n(ag, n1, out));
  } else if (!copiedBackInRunOrder(ag, n1, ad, n2, out)) {
    mergeRuns(ag, n1, ad, n2, out);
  }
}

void mergeTraced(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size, Trace& trace) {
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  const MergeBlocks blocks(n1, n2);
  trace.write(kBlocksObtainedLine);
  copySousTable(A, blocks.ag.get(), first, n1);
  copySousTable(A, blocks.ad.get(), middle, n2);
  trace.write(kRunsCopiedLine);
  if (n1 + n2 != 0) {  // an empty range may lie in a null array
    mergeBlocks(blocks.ag.get(), n1, blocks.ad.get(), n2, A + first);
  }
}

void sortTraced(std::int64_t* A, std::size_t first, std::size_t size, Trace& trace) {
  if (first + 1 >= size) {
    trace.write(kRangeDoneLine);  // fewer than two elements
    return;
  }
  if (size - first <= kShortRange) {
    sortShortRangeTraced(A, first, size, trace);
    return;
  }
  // Equal to (first + size) / 2, without the overflow: an odd range gives the right run more.
  const std::size_t middle = first + (size - first) / 2;
  sortTraced(A, first, middle, trace);
  sortTraced(A, middle, size, trace);
  mergeTraced(A, first, middle, size, trace);
  trace.write(kRangeDoneLine);
}

// The message of fusion's refusal of its bounds. A string stream formats the numbers: the
// standard library's own formatting code, which a shared build of this library does not then
// export a copy of.
std::string brokenBoundsMessage(std::size_t first, std::size_t middle, std::size_t size) {
  std::ostringstream message;
  message << "fusion: needs first <= middle <= size, got first " << first << ", middle " << middle
          << ", size " << size;
  return std::move(message).str();
}

}  // namespace

void triInsertion(std::int64_t* A, std::size_t n) noexcept {
  for (std::size_t i = 1; i < n; ++i) {
    const std::int64_t cle = A[i];
    if (cle < A[0]) {
      // The key goes to the front: every element before it moves up by one.
      std::move_backward(A, A + i, A + i + 1);
      A[0] = cle;
    } else if (A[i - 1] > cle) {
      // A[0] <= cle ends the scan, so it needs no test of the position. Unrolled, the loop no
      // longer runs at half speed on AMD's Zen 2 and 3 when it straddles a 64-byte line of code;
      // on Zen 5 its speed still depends, by up to 1.8 times, on where the linker puts it.
      std::size_t j = i;
      TRIS_UNROLL(4)
      do {
        A[j] = A[j - 1];
        --j;
      } while (A[j - 1] > cle);
      A[j] = cle;
    }
    // Otherwise the key is already in place, and nothing is written.
  }
}

void triFusion(std::int64_t* A, std::size_t size) { triFusion(A, size, std::cout); }

void triFusion(std::int64_t* A, std::size_t size, std::ostream& trace) {
  runTraced(trace, [&](Trace& out) {
    sortTraced(A, 0, size, out);
    out.write(kSortDoneLine);
  });
}

void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size) {
  sousTriFusion(A, first, size, std::cout);
}

void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size, std::ostream& trace) {
  runTraced(trace, [&](Trace& out) { sortTraced(A, first, size, out); });
}

void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size) {
  fusion(A, first, middle, size, std::cout);
}

void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size, std::ostream& trace) {
  // Broken bounds would make a run's length wrap around to a request of nearly 2^64 bytes.
  if (first > middle || middle > size) {
    throw std::invalid_argument(brokenBoundsMessage(first, middle, size));
  }
  runTraced(trace, [&](Trace& out) { mergeTraced(A, first, middle, size, out); });
}

void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id,
                   std::size_t size) noexcept {
  if (size != 0) {  // nothing to copy: mainT may be null, and mainT + id is then not to be formed
    std::copy_n(mainT + id, size, underT);
  }
}
