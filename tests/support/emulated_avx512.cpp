#include "emulated_avx512.h"

#include <utility>

#include "vector_prelude.h"

// SIMDe's portable AVX-512, or, in a build for a processor with AVX-512, the processor's own.
#if defined(__AVX512F__)
#include <immintrin.h>
#else
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx512.h>
#define TRIS_AVX512_ON_SIMDE 1
#endif

// The AVX-512 kernel's lanes and templates, in a namespace of their own and with no target
// region: the build's own flags serve.
#define TRIS_KERNEL_NAMESPACE emulated_avx512
#define TRIS_KERNEL_LANES Avx512Lanes
#define TRIS_KERNEL_LANES_HEADER "avx512_lanes.h"
#include "vector_kernel.h"

void mergeEmulatedAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                         std::int64_t* out) {
  tris::detail::emulated_avx512::merge(left, n1, right, n2, out);
}

bool emulatedAvx512OnSimde() { return TRIS_AVX512_ON_SIMDE != 0; }

#include "avx512_instructions_on_arrays.h"

Avx512Instructions emulatedAvx512Instructions() {
  return {maskLoaduOnArrays, maskStoreuOnArrays, shuffleEpi32OnArrays};
}
