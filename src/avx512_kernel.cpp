// The AVX-512 merge kernel: the vector merge over eight lanes of a 512-bit register, compiled for
// AVX-512F in the namespace tris::detail::avx512. Where the vector kernels are not built, this
// source holds nothing, and the kernel table has no row for it.

#include "compiler.h"

#if TRIS_X86_VECTOR_KERNELS
#include <immintrin.h>

#include "kernel_table.h"
#include "vector_prelude.h"

#define TRIS_KERNEL_NAMESPACE avx512
TRIS_BEGIN_TARGET("avx512f")
#include "avx512_lanes.h"
#include "vector_merge_forms.h"

static_assert(tris::detail::KernelLanes<tris::detail::avx512::Avx512Lanes>);

void tris::detail::avx512::merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                 std::size_t n2, std::int64_t* out) {
  mergeInLanes<Avx512Lanes>(left, n1, right, n2, out);
}
TRIS_END_TARGET
#endif
