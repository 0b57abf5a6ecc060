// The sorts' public functions: the insertion sort, and the merge sort's entries, which check
// their bounds and hand the trace to the caller's stream.

#include "tris.h"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "compiler.h"
#include "sort_merge_step.h"
#include "sort_recursion.h"
#include "text_block_writer.h"
#include "text_trace.h"

namespace {

using tris::detail::BlockWriter;

// Returns the message with which fusion refuses its bounds. A string stream formats the numbers,
// so that the standard library's own code does it, and a shared build of this library exports no
// copy of that code.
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
      // A[0] <= cle ends the scan, so it needs no test of the position. Unrolled, because a
      // short loop that straddles a 64-byte line of code runs at half speed on some processors;
      // its speed may still depend on where the linker puts it.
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
  tris::detail::runTraced(trace, [&](BlockWriter& out) {
    tris::detail::sortTraced(A, 0, size, out);
    out.write(tris::detail::kSortDoneLine);
  });
}

void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size) {
  sousTriFusion(A, first, size, std::cout);
}

void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size, std::ostream& trace) {
  tris::detail::runTraced(trace, [&](BlockWriter& out) { tris::detail::sortTraced(A, first, size, out); });
}

void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size) {
  fusion(A, first, middle, size, std::cout);
}

void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size, std::ostream& trace) {
  // Broken bounds would make a run's length wrap around to a request of nearly 2^64 bytes.
  if (first > middle || middle > size) {
    throw std::invalid_argument(brokenBoundsMessage(first, middle, size));
  }
  tris::detail::runTraced(trace,
                          [&](BlockWriter& out) { tris::detail::mergeTraced(A, first, middle, size, out); });
}

void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id,
                   std::size_t size) noexcept {
  tris::detail::copyRun(mainT, underT, id, size);
}
