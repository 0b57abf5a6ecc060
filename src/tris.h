#pragma once

#include <cstddef>
#include <cstdint>

// In-place sorts of arrays of signed 64-bit integers into non-decreasing order.

// Sorts A[0, n) by straight insertion; stable, allocates nothing, prints nothing. A key already
// in place is only read, so an array already in order is left unwritten.
void triInsertion(std::int64_t* A, std::size_t n);

// The merge sort writes a trace to standard output as it works: "Sous Tri fusion" when a range
// is done, "Malloc" and "CopySousTable" in each merge, "Tri fusion" when the whole array is done.
// Each merge takes two temporary blocks from the heap; when one cannot be had, std::bad_alloc
// propagates and the array still holds all of its elements, in some order.
// Each call gathers its trace in a 64 KiB block on the stack; its recursion adds about 100 bytes
// of stack per level (log2 of the range's length, plus one), and the merge under way under 1 KiB.

// Sorts A[0, size) by top-down merge sort, then writes "Tri fusion".
void triFusion(std::int64_t* A, std::size_t size);

// Sorts A[first, size) by top-down merge sort; size is the end index, not a length.
void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size);

// Merges the sorted runs A[first, middle) and A[middle, size) into A[first, size) through
// copies of both; on equal heads the right run's element goes first. first <= middle <= size.
void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size);

// Copies mainT[id, id + size) to underT[0, size); the two spans do not overlap.
void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id, std::size_t size);
