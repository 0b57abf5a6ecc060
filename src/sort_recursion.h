#pragma once

// The merge sort's recursion, and the hand-over of its trace to the caller's stream.

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "text_block_writer.h"

namespace tris::detail {

// Runs traced work and hands its whole trace to the stream. When the work throws, the trace it
// wrote is handed over before the exception goes on to the caller.
template <typename Work>
void runTraced(std::ostream& out, Work work) {
  BlockWriter trace(out);
  try {
    work(trace);
  } catch (...) {
    trace.flushAfterFailure();
    throw;
  }
  trace.flush();
}

// Sorts A[first, size) in place; any bounds, a range of fewer than two elements sorting nothing.
void sortTraced(std::int64_t* A, std::size_t first, std::size_t size, BlockWriter& trace);

}  // namespace tris::detail
