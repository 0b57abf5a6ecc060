#pragma once

// Everything the code asks of a compiler beyond the language, in one place: each macro is
// defined for the compilers that know how to be asked, and elsewhere means nothing, or the plain
// language, so that no compiler sees a pragma or an attribute it would warn of.
//
// TRIS_PRAGMA(text) is `#pragma text`, for GCC and Clang (clang-cl too).
// TRIS_UNROLL(count), on the line before a loop, asks the compiler to unroll it `count` times.
// TRIS_ALWAYS_INLINE, before a function, has the function inlined into every caller.
// TRIS_NEVER_INLINE, before a function, keeps it a function of its own, which a profiler can
// name.
// TRIS_HIDE(variable, "r" or "x") hides how the variable's value was made from the optimiser:
// an empty asm statement that may change it, in a general ("r") or a vector ("x") register.
// Code that uses the value is then compiled as written. It costs no instruction.
// TRIS_BEGIN_TARGET("features") ... TRIS_END_TARGET compiles every function defined between them
// for the given instruction set extensions, e.g. "avx2". A kernel's lanes type and the templates
// of the vector merge that it instantiates are defined there, so that all of them inline into
// one another. The rest of the program stays compiled for the baseline processor and runs on any,
// the standard library's templates included: vector_prelude.h reads their headers before the
// region opens.
// TRIS_X86_VECTOR_KERNELS is 1 where the library's build holds the vector kernels: on x86-64, by
// GCC or Clang (MinGW's included), which take target regions. It is 0 where TRIS_NO_VECTOR_MERGE
// is defined, which the build does for every source that reads the kernel table.

#if defined(__GNUC__) || defined(__clang__)
#define TRIS_PRAGMA(text) _Pragma(#text)
#define TRIS_UNROLL(count) TRIS_PRAGMA(GCC unroll count)
#define TRIS_ALWAYS_INLINE [[gnu::always_inline]] inline
#define TRIS_NEVER_INLINE [[gnu::noinline]]
#define TRIS_HIDE(variable, kind) __asm__("" : "+" kind(variable))
#else
#define TRIS_PRAGMA(text)
#define TRIS_UNROLL(count)
#define TRIS_ALWAYS_INLINE inline
#define TRIS_NEVER_INLINE
#define TRIS_HIDE(variable, kind) static_cast<void>(variable)
#endif

#if defined(__clang__)
#define TRIS_BEGIN_TARGET(features) \
  TRIS_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define TRIS_END_TARGET TRIS_PRAGMA(clang attribute pop)
#elif defined(__GNUC__)
#define TRIS_BEGIN_TARGET(features) TRIS_PRAGMA(GCC push_options) TRIS_PRAGMA(GCC target(features))
#define TRIS_END_TARGET TRIS_PRAGMA(GCC pop_options)
#else
#define TRIS_BEGIN_TARGET(features)
#define TRIS_END_TARGET
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(TRIS_NO_VECTOR_MERGE)
#define TRIS_X86_VECTOR_KERNELS 1
#else
#define TRIS_X86_VECTOR_KERNELS 0
#endif
