#pragma once

// The loop of a merge's unchecked steps, shared by the scalar and the vector kernels. A vector
// kernel reads it as one of its own headers, so that the steps inline into the loop.

#include <algorithm>
#include <cstddef>

#include "compiler.h"

#if defined(TRIS_KERNEL_NAMESPACE)
namespace tris::detail::TRIS_KERNEL_NAMESPACE {
#else
namespace tris::detail {
#endif

// Takes steps without tests, one of each merge in turn, for as long as every merge can: each
// merge is an independent chain, and chains side by side keep the processor busy. The count of
// such steps shrinks as the merges go, so it is asked again after each batch.
//
// The loop is always inlined. A merge whose steps run in a function of their own lives in memory
// there, and a vector store may alias it, so every step would store and reload the merge's
// pointers and its held register. Inlined, the merges stay local to their caller, in registers.
template <typename... Merges>
TRIS_ALWAYS_INLINE void takeUncheckedSteps(Merges&... merges) {
  for (std::size_t steps = std::min({merges.uncheckedSteps()...}); steps != 0;
       steps = std::min({merges.uncheckedSteps()...})) {
    for (std::size_t k = 0; k < steps; ++k) {
      (merges.stepUnchecked(), ...);
    }
  }
}

}  // namespace
