#pragma once

// What this build of the library holds, as the compiler and the build's settings decide it.

// TRIS_X86_VECTOR_KERNELS is 1 where the library's build holds the vector kernels: on x86-64, by
// GCC or Clang (MinGW's included), which take target regions. It is 0 where TRIS_NO_VECTOR_MERGE
// is defined, which the build does for every source that reads the kernel table.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TRIS_NO_VECTOR_MERGE)
#define TRIS_X86_VECTOR_KERNELS 1
#else
#define TRIS_X86_VECTOR_KERNELS 0
#endif

// TRIS_X86_AVX512_KERNEL is 1 where the build holds the AVX-512 kernel beside the AVX2 one: with
// the vector kernels, unless TRIS_NO_AVX512_MERGE is defined, which the build does for every
// source that reads the kernel table when it leaves the kernel out.
#if TRIS_X86_VECTOR_KERNELS && !defined(TRIS_NO_AVX512_MERGE)
#define TRIS_X86_AVX512_KERNEL 1
#else
#define TRIS_X86_AVX512_KERNEL 0
#endif
