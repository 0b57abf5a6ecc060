#pragma once

// TRIS_X86_VECTOR_KERNELS is 1 where the library's build holds the vector kernels: x86-64, by GCC
// or Clang, unless TRIS_NO_VECTOR_MERGE is defined. Read by the kernels' own sources alone: other
// code asks avx2KernelBuilt() and the like, since the library's definitions are not theirs.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TRIS_NO_VECTOR_MERGE)
#define TRIS_X86_VECTOR_KERNELS 1
#else
#define TRIS_X86_VECTOR_KERNELS 0
#endif
