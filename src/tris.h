#pragma once

/// @file
/// @brief In-place sorts of arrays of signed 64-bit integers into non-decreasing order: a
/// straight insertion sort, and a top-down merge sort that writes a trace as it works.
///
/// Arrays are passed as a pointer to their first element and carry no length: each call takes
/// a length or index bounds beside them, and reads and writes the array only during the call.
/// Ranges are half-open: [first, size) holds the elements from index first up to, not
/// including, index size. `A` may be null wherever there is nothing to sort or copy.
///
/// @par The merge sort's trace
/// The merge sort writes whole lines to a stream, std::cout unless one is given:
/// - "Sous Tri fusion" when a range is done, after its two halves and their merge, and also for
///   a range of fewer than two elements;
/// - "Malloc" in each merge once its two blocks are obtained, then "CopySousTable" once both
///   runs are copied into them;
/// - "Tri fusion" when triFusion has sorted the whole array.
///
/// Sorting n >= 1 elements with triFusion writes 4n - 2 lines, 53n - 26 bytes (53 MB for 10^6
/// elements): 2n - 1 "Sous Tri fusion", n - 1 pairs of "Malloc" and "CopySousTable", and one
/// "Tri fusion". For three elements: three "Sous Tri fusion" (positions 0, 1 and 2), "Malloc",
/// "CopySousTable" and "Sous Tri fusion" (positions 1 to 2), "Malloc", "CopySousTable",
/// "Sous Tri fusion" (positions 0 to 2), "Tri fusion".
///
/// To sort without keeping the trace, give a stream with no buffer, which takes nothing:
/// @code
/// std::ostream discard(nullptr);
/// triFusion(values.data(), values.size(), discard);
/// @endcode
/// The trace is still formatted, and only the hand-over to the stream is saved.
///
/// @par The stream
/// Each call gathers its trace in a 64 KiB block and hands it over with std::ostream::write when
/// the block fills and when the call ends. So the trace reaches the stream in blocks: text that
/// other code writes to the same stream during the call (a replaced operator new that logs, say)
/// may land before trace lines that were written earlier.
/// - A stream that fails, before the call or during it, does not stop the sort: the range is
///   sorted all the same, the stream takes nothing more (std::ostream::write writes nothing to a
///   stream that is not good), and its state tells it. Nothing is thrown.
/// - A stream that throws (its exceptions() mask asks for it) stops the sort where it stands,
///   between two of its steps: the exception reaches the caller, both blocks of a merge under way
///   are given back, and the array still holds all of its elements, in some order. The stream's
///   state is then badbit alone.
/// - The first failure is the one that reaches the caller: when the stream throws while taking
///   the trace written before a refused heap request, std::bad_alloc propagates and the stream's
///   state records its own failure.
///
/// @par The heap
/// Each merge takes two temporary blocks from the global operator new[], one of its left run's
/// length and then one of its right run's (a block of no elements too), copies the runs into
/// them, merges them back and gives both back, the left one first, before the next merge begins;
/// the blocks of one merge hold at most the merged range's length, the whole array at the last
/// merge. Sorting n >= 1 elements makes 2(n - 1) requests. When one cannot be had, the trace
/// written before that merge is handed to the stream, std::bad_alloc propagates, and the array
/// still holds all of its elements, in some order.
///
/// @par Threads
/// A call keeps no state outside its own stack and its blocks, so sorts of different arrays with
/// different streams share nothing and may run at once. Sorts whose trace goes to the same stream
/// may run at once only where that stream allows it (std::cout does); their blocks of trace then
/// interleave.
///
/// @par Stack
/// A thread that calls the merge sort needs a stack of at least 96 KiB (160 KiB in a build with
/// AddressSanitizer, UndefinedBehaviorSanitizer or ThreadSanitizer), or the system's smallest
/// thread stack where that is larger (128 KiB on 64-bit ARM Linux): the 64 KiB trace block,
/// about 100 bytes per level of recursion (log2 of the range's length, plus one), under 2 KiB
/// for the merge under way, and what the stream and the system take. The insertion sort and the
/// copy need under 1 KiB.

#include <tris/export.h>
#include <tris/version.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>

/// @brief Sorts A[0, n) in place by straight insertion.
///
/// Stable: an element never moves past an equal one. A key already in place is only read, so an
/// array already in order is left unwritten. Writes to no stream and takes nothing from the heap.
/// Time: O(n^2) comparisons and moves, O(n) for an array already in order. Stack: under 1 KiB.
/// @param A the array; may be null when n <= 1.
/// @param n the number of elements, a length.
/// @pre A holds at least n elements.
TRIS_API void triInsertion(std::int64_t* A, std::size_t n) noexcept;

/// @brief Sorts A[0, size) in place by top-down merge sort, writing the trace to std::cout.
///
/// The same sort, trace and heap requests as triFusion(A, size, std::cout).
/// @param A the array; may be null when size <= 1.
/// @param size the number of elements, a length.
/// @pre A holds at least size elements.
/// @throws std::bad_alloc when a temporary block cannot be had; what std::cout throws.
TRIS_API void triFusion(std::int64_t* A, std::size_t size);

/// @brief Sorts A[0, size) in place by top-down merge sort, then writes "Tri fusion".
///
/// The range is split at its middle, the left half getting size / 2 elements and the right one
/// the rest; each half is sorted the same way, and the two are merged as fusion() merges them.
/// Trace: two lines, "Sous Tri fusion" and "Tri fusion", for size 0; 4 size - 2 lines,
/// 53 size - 26 bytes, for size >= 1 (see the file's description). Heap: 2(size - 1) requests,
/// at most size elements held at once. Time: O(size log size) comparisons and copies. Stack:
/// 96 KiB (see the file's description).
/// @param A the array; may be null when size <= 1.
/// @param size the number of elements, a length.
/// @param trace the stream that takes the trace.
/// @pre A holds at least size elements.
/// @throws std::bad_alloc when a temporary block cannot be had; what the stream throws. The
///         array then holds all of its elements, in some order.
TRIS_API void triFusion(std::int64_t* A, std::size_t size, std::ostream& trace);

/// @brief Sorts A[first, size) in place by top-down merge sort, writing the trace to std::cout.
///
/// The same sort, trace and heap requests as sousTriFusion(A, first, size, std::cout).
/// @param A the array; may be null when the range holds fewer than two elements.
/// @param first the index of the range's first element.
/// @param size the end index of the range, one past its last element: not a length.
/// @pre A holds every position of [first, size).
/// @throws std::bad_alloc when a temporary block cannot be had; what std::cout throws.
TRIS_API void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size);

/// @brief Sorts A[first, size) in place by top-down merge sort, and writes "Sous Tri fusion".
///
/// Trace, for a range of L = size - first elements: one "Sous Tri fusion" line when L <= 1, and
/// also when first >= size, which sorts nothing; else 4L - 3 lines, 53L - 37 bytes, triFusion's
/// trace for L elements without its "Tri fusion". Heap: 2(L - 1) requests for L >= 1. Time:
/// O(L log L). Stack: 96 KiB (see the file's description).
/// @param A the array; may be null when the range holds fewer than two elements.
/// @param first the index of the range's first element.
/// @param size the end index of the range, one past its last element: not a length.
/// @param trace the stream that takes the trace.
/// @pre A holds every position of [first, size).
/// @throws std::bad_alloc when a temporary block cannot be had; what the stream throws. The
///         range then holds all of its elements, in some order.
TRIS_API void sousTriFusion(std::int64_t* A, std::size_t first, std::size_t size, std::ostream& trace);

/// @brief Merges the sorted runs A[first, middle) and A[middle, size), writing the trace to
/// std::cout.
///
/// The same merge, check, trace and heap requests as fusion(A, first, middle, size, std::cout).
/// @param A the array; may be null when first == size.
/// @param first the index of the left run's first element.
/// @param middle the end index of the left run and the index of the right run's first element.
/// @param size the end index of the right run, one past its last element: not a length.
/// @pre A[first, middle) and A[middle, size) are each in non-decreasing order.
/// @throws std::invalid_argument unless first <= middle <= size; std::bad_alloc when a
///         temporary block cannot be had; what std::cout throws.
TRIS_API void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size);

/// @brief Merges the sorted runs A[first, middle) and A[middle, size) into A[first, size)
/// through copies of both in two heap blocks.
///
/// On equal heads the right run's element goes first. A run may be empty: the other one is then
/// copied back as it was. Trace: "Malloc", then "CopySousTable": two lines, 21 bytes, whatever
/// the lengths. Heap: two requests, of middle - first and then size - middle elements, both given
/// back before the call returns, the left one first. Time: O(size - first). Stack: 96 KiB (see
/// the file's description).
///
/// The bounds are checked before anything else: unless first <= middle <= size, the call throws
/// std::invalid_argument, whose message names the three values, with nothing requested, written
/// or read. Runs that are not in order are not detected: the range then holds unspecified values,
/// and nothing outside it is read or written.
/// @param A the array; may be null when first == size.
/// @param first the index of the left run's first element.
/// @param middle the end index of the left run and the index of the right run's first element.
/// @param size the end index of the right run, one past its last element: not a length.
/// @param trace the stream that takes the trace.
/// @pre A holds every position of [first, size); both runs are in non-decreasing order.
/// @throws std::invalid_argument unless first <= middle <= size; std::bad_alloc when a
///         temporary block cannot be had, the range then unchanged; what the stream throws, the
///         range then holding all of its elements, in some order.
TRIS_API void fusion(std::int64_t* A, std::size_t first, std::size_t middle, std::size_t size,
                     std::ostream& trace);

/// @brief Copies mainT[id, id + size) to underT[0, size), in increasing order.
///
/// Writes to no stream and takes nothing from the heap. Time: O(size). Stack: under 1 KiB.
/// @param mainT the array copied from; may be null when size is 0.
/// @param underT the array copied to; may be null when size is 0.
/// @param id the index in mainT of the first element copied.
/// @param size the number of elements copied, a length.
/// @pre mainT holds [id, id + size), underT holds at least size elements, and the two spans do
///      not overlap.
TRIS_API void copySousTable(const std::int64_t* mainT, std::int64_t* underT, std::size_t id,
                            std::size_t size) noexcept;
