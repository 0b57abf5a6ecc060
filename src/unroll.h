#pragma once

// TRIS_UNROLL(count), on the line before a loop, asks the compiler to unroll it `count` times.
// GCC and Clang (clang-cl too) take the request; other compilers, which would warn of an unknown
// pragma, see nothing.
#if defined(__GNUC__) || defined(__clang__)
#define TRIS_PRAGMA(text) _Pragma(#text)
#define TRIS_UNROLL(count) TRIS_PRAGMA(GCC unroll count)
#else
#define TRIS_UNROLL(count)
#endif
