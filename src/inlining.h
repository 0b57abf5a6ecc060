#pragma once

// What the compilers are asked of inlining and unrolling, where they know how to be asked. GCC
// and Clang (clang-cl too) take the requests; other compilers, which would warn of an unknown
// pragma or attribute, see a plain loop and a plain inline function.
//
// TRIS_UNROLL(count), on the line before a loop, asks the compiler to unroll it `count` times.
// TRIS_ALWAYS_INLINE, before a function, has the function inlined into every caller.
#if defined(__GNUC__) || defined(__clang__)
#define TRIS_PRAGMA(text) _Pragma(#text)
#define TRIS_UNROLL(count) TRIS_PRAGMA(GCC unroll count)
#define TRIS_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define TRIS_UNROLL(count)
#define TRIS_ALWAYS_INLINE inline
#endif
