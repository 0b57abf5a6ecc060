#pragma once

#include <tris/export.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>

// In-place sorts of arrays of signed 64-bit integers into non-decreasing order.

// Sorts A[0, n) by straight insertion; stable, allocates nothing, prints nothing. A key already
// in place is only read, so an array already in order is left unwritten.
TRIS_API void triInsertion(std::int64_t* A, std::size_t n) noexcept;

// The merge sort writes a trace to a stream as it works, std::cout unless one is given:
// "Sous Tri fusion" when a range is done, "Malloc" and "CopySousTable" in each merge,
// "Tri fusion" when the whole array is done.
//
// Heap: each merge takes two temporary blocks from the global operator new[], of its two runs'
// lengths, and gives both back before the next merge begins. When one cannot be had, the trace
// written before that merge is handed to the stream, std::bad_alloc propagates, and the array
// still holds all of its elements, in some order.
//
// The stream: each call gathers its trace in a 64 KiB block and hands it over with
// std::ostream::write when the block fills and when the call ends. So the trace reaches the
// stream in blocks: text that other code writes to the same stream during the call (a replaced
// operator new that logs, say) may land before trace lines that were written earlier.
//   - A stream that fails, before the call or during it, does not stop the sort: the range is
//     sorted all the same, the stream takes nothing more (std::ostream::write writes nothing to a
//     stream that is not good), and its state tells it. Nothing is thrown.
//   - A stream that throws (its exceptions() mask asks for it) stops the sort where it stands,
//     between two of its steps: the exception reaches the caller, both blocks of a merge under
//     way are given back, and the array still holds all of its elements, in some order.
//   - The first failure is the one that reaches the caller: when the stream throws while taking
//     the trace written before a refused heap request, std::bad_alloc propagates and the stream's
//     state records its own failure.
//
// Threads: a call keeps no state outside its own stack and its blocks, so sorts of different
// arrays with different streams share nothing and may run at once. Sorts whose trace goes to the
// same stream may run at once only where that stream allows it (std::cout does); their blocks of
// trace then interleave.
//
// Stack: the trace block (64 KiB), plus about 100 bytes per level of recursion (log2 of the
// range's length, plus one) and under 2 KiB for the merge under way.

// Sorts A[0, size) by top-down merge sort, then writes "Tri fusion".
TRIS_API void triFusion(std::int64_t* A, std::size_t size);
TRIS_API void triFusion(std::int64_t* A, std::size_t size, std::ostream& trace);

// Sorts A[first, size) by top-down merge sort; size is the end index, not a length.
TRIS_API void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size);
TRIS_API void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size, std::ostream& trace);

// Merges the sorted runs A[first, middle) and A[middle, size) into A[first, size) through
// copies of both; on equal heads the right run's element goes first. first <= middle <= size.
TRIS_API void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size);
TRIS_API void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size,
                     std::ostream& trace);

// Copies mainT[id, id + size) to underT[0, size); the two spans do not overlap.
TRIS_API void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id,
                            std::size_t size) noexcept;
