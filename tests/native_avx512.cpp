// The AVX-512 lanes' instructions as the processor runs them, to hold the stand-ins of their
// build on SIMDe to: compiled for AVX-512F in a target region, as the library's kernel is.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "emulated_avx512.h"
#include "x86_vector_build.h"

#if TRIS_X86_VECTOR_KERNELS
#include <immintrin.h>

#include "vector_kernel_prelude.h"

TRIS_BEGIN_TARGET("avx512f")
#include "avx512_lanes.h"

// Read after the lanes, whose instructions it applies.
#include "avx512_instructions_on_arrays.h"
TRIS_END_TARGET

const Avx512Instructions* nativeAvx512Instructions() {
  static const Avx512Instructions kInstructions = {maskLoaduOnArrays, maskStoreuOnArrays,
                                                   shuffleEpi32OnArrays};
  return &kInstructions;
}

#else

const Avx512Instructions* nativeAvx512Instructions() { return nullptr; }

#endif
