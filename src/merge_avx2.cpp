// The AVX2 merge kernel: the vector merge over four lanes of a 256-bit register. Where the vector
// kernels are not built, this source holds nothing, and vector_kernels.cpp says so.

#include "vector_kernels.h"
#include "x86_vector_build.h"

#if TRIS_X86_VECTOR_KERNELS
#include <immintrin.h>

#include "vector_kernel_prelude.h"

TRIS_BEGIN_TARGET("avx2")
#include "avx2_lanes.h"
#include "vector_merge.h"

void tris::detail::mergeAvx2(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                             std::size_t n2, std::int64_t* out) {
  mergeInLanes<Avx2Lanes>(left, n1, right, n2, out);
}
TRIS_END_TARGET
#endif
