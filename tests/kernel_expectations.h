#pragma once

#include <string_view>

#include "kernel_table.h"

// What the tests expect of the library's kernels and of its choice among them, written apart
// from the library's own table, so that the library is held to it.

// Whether the build's settings give the library the vector kernels (TRIS_VECTOR_MERGE, on x86-64,
// by GCC or Clang), as CMake tells the tests: what the library's own answer is held to.
inline constexpr bool kVectorKernelsBuilt = TRIS_EXPECT_VECTOR_KERNELS != 0;

// What a processor must offer one kernel of the library's table.
struct Requirement {
  std::string_view kernel;
  bool (*met)(const tris::detail::ProcessorFeatures& features);
  const char* what;
};

// The requirement of the kernel of that name; null for a kernel that the tests do not know.
const Requirement* requirementOf(std::string_view kernel);

// The features that the compiler's run-time library reads of this processor, where this build
// holds the vector kernels to use them; none elsewhere.
tris::detail::ProcessorFeatures featuresByTheCompiler();

// The kernel that long merges should take: the first of the requirements that the features meet.
const tris::detail::MergeKernel& expectedLongMergeKernel(const tris::detail::ProcessorFeatures& features);
