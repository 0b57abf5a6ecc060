#pragma once

#include <string_view>

#include "kernel_table.h"

// What the tests expect of the library's kernels and of its choice among them, written apart
// from the library's own table, so that the library is held to it.

// Whether the build's settings give the library the vector kernels (TRIS_VECTOR_MERGE, on x86-64,
// by GCC or Clang), as CMake tells the tests: what the library's own answer is held to.
inline constexpr bool kVectorKernelsBuilt = TRIS_EXPECT_VECTOR_KERNELS != 0;

// Whether they give it the AVX-512 kernel too (TRIS_AVX512_MERGE).
inline constexpr bool kAvx512KernelBuilt = kVectorKernelsBuilt && TRIS_EXPECT_AVX512_KERNEL != 0;

// Returns what a processor and its system must offer the kernel of that name, in words, for a test that
// skips it; a kernel that the tests do not know gets a word of its own.
const char* whatKernelNeeds(std::string_view kernel);

// Returns the features that the compiler's run-time library reads of this processor, where this build
// holds the vector kernels to use them; none elsewhere.
tris::detail::ProcessorFeatures featuresByTheCompiler();

// Returns the name of the kernel that long merges should take on a processor with these features.
std::string_view expectedLongMergeKernel(const tris::detail::ProcessorFeatures& features);
