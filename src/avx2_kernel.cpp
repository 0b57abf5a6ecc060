// The AVX2 merge kernel: four elements in a 256-bit register.

#define TRIS_KERNEL_NAMESPACE avx2
#define TRIS_KERNEL_LANES Avx2Lanes
#define TRIS_KERNEL_LANES_HEADER "avx2_lanes.h"
#define TRIS_KERNEL_TARGET "avx2"
#include "vector_kernel.h"
