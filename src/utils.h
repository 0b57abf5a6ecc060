#pragma once

/// @file
/// @brief Printing an array of signed 64-bit integers, one element per line.

#include <tris/export.h>

#include <cstdint>
#include <iosfwd>

/// @brief Prints A[0, n) to std::cout, one line per element.
///
/// The same text, in the same blocks, as affichertab(A, n, std::cout).
/// @param A the array; may be null when n <= 0.
/// @param n the number of elements, a count; nothing is printed when it is 0 or negative.
/// @pre A holds at least n elements.
/// @throws what std::cout throws.
TRIS_API void affichertab(const std::int64_t* A, std::int32_t n);

/// @brief Prints A[0, n) to a stream, one "value \n" line per element.
///
/// Each line is the value in signed decimal, as std::to_chars writes it, a space and a newline:
/// 3 to 22 bytes. Nothing else is written, and when n <= 0 nothing at all: no call is made on
/// the stream, and its state stays as it was. The lines are formatted into a 64 KiB block on the
/// stack and handed to the stream with std::ostream::write each time the block fills, and at
/// the end. Heap: none of its own. Time: O(n). Stack: a thread needs 96 KiB (160 KiB in a
/// sanitizer build), as for the merge sort.
/// - A stream that fails, before the call or during it, takes nothing more (std::ostream::write
///   writes nothing to a stream that is not good), and its state tells it. Nothing is thrown.
/// - A stream that throws (its exceptions() mask asks for it) passes its exception to the caller
///   at once.
///
/// Calls with different streams share nothing and may run at once.
/// @param A the array; may be null when n <= 0.
/// @param n the number of elements, a count; nothing is printed when it is 0 or negative.
/// @param out the stream that takes the lines.
/// @pre A holds at least n elements.
/// @throws what the stream throws.
TRIS_API void affichertab(const std::int64_t* A, std::int32_t n, std::ostream& out);
