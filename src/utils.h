#pragma once

#include <tris/export.h>

#include <cstdint>
#include <iosfwd>

// Prints A[0, n) to a stream, std::cout unless one is given, one "value \n" line per element;
// nothing when n <= 0. The lines are formatted into a 64 KiB block on the stack and handed to the
// stream with std::ostream::write each time the block fills, and at the end.
//   - A stream that fails, before the call or during it, takes nothing more (std::ostream::write
//     writes nothing to a stream that is not good), and its state tells it. Nothing is thrown.
//   - A stream that throws (its exceptions() mask asks for it) passes its exception to the caller
//     at once.
// Calls with different streams share nothing and may run at once.
TRIS_API void affichertab(const std::int64_t* A, std::int32_t n);
TRIS_API void affichertab(const std::int64_t* A, std::int32_t n, std::ostream& out);
