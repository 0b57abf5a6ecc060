// The AVX2 merge kernel: the vector merge over four lanes of a 256-bit register, compiled for
// AVX2 in the namespace tris::detail::avx2. Where the vector kernels are not built, this source
// holds nothing, and the kernel table has no row for it.

#include "compiler.h"

#if TRIS_X86_VECTOR_KERNELS
#include <immintrin.h>

#include "kernel_table.h"
#include "vector_prelude.h"

#define TRIS_KERNEL_NAMESPACE avx2
TRIS_BEGIN_TARGET("avx2")
#include "avx2_lanes.h"
#include "vector_merge_forms.h"

static_assert(tris::detail::KernelLanes<tris::detail::avx2::Avx2Lanes>);

void tris::detail::avx2::merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                               std::size_t n2, std::int64_t* out) {
  mergeInLanes<Avx2Lanes>(left, n1, right, n2, out);
}
TRIS_END_TARGET
#endif
