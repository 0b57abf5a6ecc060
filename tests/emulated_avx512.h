#pragma once

#include <cstddef>
#include <cstdint>

// The AVX-512 kernel's own lanes and templates, built on SIMDe's portable AVX-512 (Debian's
// libsimde-dev), so that they are tested on any processor: the merge that mergeAvx512 makes
// of them, element for element, with none of the processor's AVX-512 instructions.
void mergeEmulatedAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                         std::int64_t* out);

// Whether this build takes SIMDe's AVX-512; false in a build for a processor with AVX-512, where
// SIMDe cannot be included and the processor's own instructions serve.
bool emulatedAvx512OnSimde();
