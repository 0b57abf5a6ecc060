// Defines one vector merge kernel: the merge of vector_merge_forms.h over one instruction set's
// lanes, in a namespace of its own. A kernel's source defines four macros, then includes this
// header once:
//   TRIS_KERNEL_NAMESPACE     the namespace, under tris::detail, that holds all of its code;
//   TRIS_KERNEL_LANES         its lanes type, which its lanes header defines in that namespace;
//   TRIS_KERNEL_LANES_HEADER  that header's name, as a string;
//   TRIS_KERNEL_TARGET        the instruction set extensions to compile the kernel for, as
//                             TRIS_BEGIN_TARGET takes them. A build of the lanes on SIMDe, which
//                             runs anywhere, leaves it undefined and has read SIMDe first.
// The header then defines tris::detail::TRIS_KERNEL_NAMESPACE::merge, the kernel's entry
// (kernel_entries.h). The lanes type and the templates of the vector merge that it instantiates
// are all defined inside the target region (compiler.h's TRIS_BEGIN_TARGET), so that they inline
// into one another; the rest of the program stays compiled for the baseline processor. A kernel
// compiled for a target exists only where the build holds the vector kernels
// (TRIS_X86_VECTOR_KERNELS, build_switches.h); elsewhere the source defines nothing.
//
// Everything that the kernel's headers include, but for one another, is read before the target
// region opens (vector_prelude.h), so that the standard library's templates stay compiled for the
// baseline processor. Inside the region only the kernel's own headers are read, each in the
// kernel's namespace: .ci/check-kernel-includes fails on any other header read there.
//
// No include guard: each kernel's source includes it once, for its own kernel.

#if !defined(TRIS_KERNEL_NAMESPACE) || !defined(TRIS_KERNEL_LANES) || !defined(TRIS_KERNEL_LANES_HEADER)
#error \
    "a vector kernel's source defines TRIS_KERNEL_NAMESPACE, TRIS_KERNEL_LANES and TRIS_KERNEL_LANES_HEADER first"
#endif

#include "build_switches.h"
#include "compiler.h"

#if TRIS_X86_VECTOR_KERNELS || !defined(TRIS_KERNEL_TARGET)
#if defined(TRIS_KERNEL_TARGET)
#include <immintrin.h>
#endif

#include "kernel_entries.h"
#include "vector_prelude.h"

#if defined(TRIS_KERNEL_TARGET)
TRIS_BEGIN_TARGET(TRIS_KERNEL_TARGET)
#endif
#include TRIS_KERNEL_LANES_HEADER
#include "vector_merge_forms.h"

namespace tris::detail::TRIS_KERNEL_NAMESPACE {

static_assert(KernelLanes<TRIS_KERNEL_LANES>);

// NOLINTNEXTLINE(misc-definitions-in-headers): the kernel's source, its one includer, defines it
void merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
           std::int64_t* out) {
  mergeInLanes<TRIS_KERNEL_LANES>(left, n1, right, n2, out);
}

}  // namespace tris::detail::TRIS_KERNEL_NAMESPACE

#if defined(TRIS_KERNEL_TARGET)
TRIS_END_TARGET
#endif
#endif
