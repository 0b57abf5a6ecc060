#pragma once

// TRIS_BEGIN_TARGET("features") ... TRIS_END_TARGET compiles every function defined between them
// for the given instruction set extensions, e.g. "avx2": a kernel's lanes type and the templates
// of the vector merge that it instantiates, so that all of them inline into one another. The
// rest of the program, the standard library's templates included (their headers are read
// before the region opens), stays compiled for the baseline processor, and runs on any.
//
// Only GCC and Clang, which build the vector kernels, know the pragmas; elsewhere the region
// means nothing.

#define TRIS_TARGET_PRAGMA(text) _Pragma(#text)

#if defined(__clang__)
#define TRIS_BEGIN_TARGET(features) \
  TRIS_TARGET_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define TRIS_END_TARGET TRIS_TARGET_PRAGMA(clang attribute pop)
#elif defined(__GNUC__)
#define TRIS_BEGIN_TARGET(features) \
  TRIS_TARGET_PRAGMA(GCC push_options) TRIS_TARGET_PRAGMA(GCC target(features))
#define TRIS_END_TARGET TRIS_TARGET_PRAGMA(GCC pop_options)
#else
#define TRIS_BEGIN_TARGET(features)
#define TRIS_END_TARGET
#endif
