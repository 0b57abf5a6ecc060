// The AVX-512 lanes' instructions as the processor runs them, to hold the stand-ins of their
// build on SIMDe to: compiled for AVX-512F in a target region, as the library's kernel is.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "compiler.h"
#include "emulated_avx512.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

#include "vector_prelude.h"

#define TRIS_KERNEL_NAMESPACE avx512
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
