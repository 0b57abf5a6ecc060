// The AVX-512 merge kernel: eight elements in a 512-bit register, by AVX-512's foundation (F)
// alone.

#define TRIS_KERNEL_NAMESPACE avx512
#define TRIS_KERNEL_LANES Avx512Lanes
#define TRIS_KERNEL_LANES_HEADER "avx512_lanes.h"
#define TRIS_KERNEL_TARGET "avx512f"
#include "vector_kernel.h"
