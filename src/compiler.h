#pragma once

// Everything the code asks of a compiler beyond the language, in one place. Each macro is defined
// for the compilers that know how to be asked, and elsewhere means nothing, or the plain
// language, so that no compiler sees a pragma or an attribute it would warn of.

// TRIS_GNU_STYLE is 1 for the compilers that take GCC's pragmas, attributes and asm statements:
// GCC and Clang.
#if defined(__GNUC__) || defined(__clang__)
#define TRIS_GNU_STYLE 1
#else
#define TRIS_GNU_STYLE 0
#endif

// TRIS_PRAGMA(text) is `#pragma text`, for GCC and Clang (clang-cl too).
#if TRIS_GNU_STYLE
#define TRIS_PRAGMA(text) _Pragma(#text)
#else
#define TRIS_PRAGMA(text)
#endif

// TRIS_UNROLL(count), on the line before a loop, asks the compiler to unroll it `count` times.
#if TRIS_GNU_STYLE
#define TRIS_UNROLL(count) TRIS_PRAGMA(GCC unroll count)
#else
#define TRIS_UNROLL(count)
#endif

// TRIS_ALWAYS_INLINE, before a function, has the function inlined into every caller.
#if TRIS_GNU_STYLE
#define TRIS_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define TRIS_ALWAYS_INLINE inline
#endif

// TRIS_HIDE(variable, "r" or "x") hides how the variable's value was made from the optimiser: an
// empty asm statement that may change it, in a general ("r") or a vector ("x") register. Code
// that uses the value is then compiled as written. It costs no instruction.
#if TRIS_GNU_STYLE
#define TRIS_HIDE(variable, kind) __asm__("" : "+" kind(variable))
#else
#define TRIS_HIDE(variable, kind) static_cast<void>(variable)
#endif

// TRIS_BEGIN_TARGET("features") ... TRIS_END_TARGET compiles every function defined between them
// for the given instruction set extensions, e.g. "avx2". vector_kernel.h says what a kernel
// defines there, and what it reads before the region opens.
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
