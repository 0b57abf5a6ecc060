#pragma once

// The merge step. It obtains two heap blocks, copies the two runs into them, and merges them back
// into the array. When one run lies wholly before the other, it copies them back as they are.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "kernel_table.h"
#include "text_block_writer.h"
#include "text_trace.h"

namespace tris::detail {

// Hands a block back to the global operator delete[].
struct ReleaseBlock {
  void operator()(std::int64_t* block) const noexcept { ::operator delete[](block); }
};

// NOLINTNEXTLINE(*-avoid-c-arrays): the array form of std::unique_ptr, which clang-tidy 14 takes for an array
using Block = std::unique_ptr<std::int64_t[], ReleaseBlock>;

// Asks the global operator new[] for a block of n elements. It is called as a function: the
// request of a new-expression may be left out by the compiler when the block does not outlive
// it, as a short merge's blocks may not, and every request is part of what the sort does.
inline Block requestBlock(std::size_t n) {
  return Block(static_cast<std::int64_t*>(::operator new[](n * sizeof(std::int64_t))));
}

// The two blocks of a merge. The left block is requested first. Both are owned before the array
// is touched: if the second request fails, the first is released and the array is unchanged.
struct MergeBlocks {
  Block ag;
  Block ad;

  MergeBlocks(std::size_t n1, std::size_t n2) : ag(requestBlock(n1)), ad(requestBlock(n2)) {}

  // The left block goes back first.
  ~MergeBlocks() { ag.reset(); }
  MergeBlocks(const MergeBlocks&) = delete;
  MergeBlocks& operator=(const MergeBlocks&) = delete;
};

// Copies mainT[id, id + size) to underT[0, size).
inline void copyRun(const std::int64_t* mainT, std::int64_t* underT, std::size_t id,
                    std::size_t size) noexcept {
  if (size != 0) {  // nothing to copy: mainT may be null, and mainT + id is then not to be formed
    std::copy_n(mainT + id, size, underT);
  }
}

// Copies the blocks back in order and returns true when one run's copy lies wholly before the
// other's, as in input already in order or in reverse order: the merge would write that run and
// then the other. Where the left run's last element equals the right run's first, the merge would
// write that right element first, but the values are the same. Both runs hold an element or more.
inline bool copiedBackInRunOrder(const std::int64_t* ag, std::size_t n1, const std::int64_t* ad,
                                 std::size_t n2, std::int64_t* out) {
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

// Merges the runs' copies ag[0, n1) and ad[0, n2), n1 + n2 >= 1, into out.
inline void mergeCopiesBack(const std::int64_t* ag, std::size_t n1, const std::int64_t* ad, std::size_t n2,
                            std::int64_t* out) {
  if (n1 == 0 || n2 == 0) {
    std::copy_n(ad, n2, std::copy_n(ag, n1, out));
  } else if (!copiedBackInRunOrder(ag, n1, ad, n2, out)) {
    mergeRuns(ag, n1, ad, n2, out);
  }
}

// Merges the sorted runs A[first, middle) and A[middle, size), first <= middle <= size, through
// their copies in the two blocks, and writes the step's two trace lines.
inline void mergeTraced(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size,
                        BlockWriter& trace) {
  const std::size_t n1 = middle - first;
  const std::size_t n2 = size - middle;
  const MergeBlocks blocks(n1, n2);
  trace.write(kBlocksObtainedLine);
  copyRun(A, blocks.ag.get(), first, n1);
  copyRun(A, blocks.ad.get(), middle, n2);
  trace.write(kRunsCopiedLine);
  if (n1 + n2 != 0) {  // an empty range may lie in a null array
    mergeCopiesBack(blocks.ag.get(), n1, blocks.ad.get(), n2, A + first);
  }
}

}  // namespace tris::detail
