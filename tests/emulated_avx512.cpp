/*
 * Instantiates the merge template on the AVX-512 lanes with TRIS_EMULATED_AVX512 defined, which
 * must come before avx512_lanes.h for that header to see it.
 */
#include "emulated_avx512.h"

#include <utility>

#define TRIS_EMULATED_AVX512
#include "avx512_lanes.h"
#include "vector_merge.h"

void mergeEmulatedAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                         std::int64_t* out) {
  tris::detail::mergeInLanes<tris::detail::Avx512Lanes>(left, n1, right, n2, out);
}

bool emulatedAvx512OnSimde() { return TRIS_AVX512_ON_SIMDE != 0; }

#include "avx512_instructions_on_arrays.h"

Avx512Instructions emulatedAvx512Instructions() {
  // Matched by position: masked load, masked store, shuffle.
  return {maskLoaduOnArrays, maskStoreuOnArrays, shuffleEpi32OnArrays};
}
