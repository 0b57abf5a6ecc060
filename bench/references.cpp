/*
 * Provides the baseline sorts, heap requests and display that the project's routines are timed
 * against.
 */
#include "references.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>

void stdSort(std::int64_t* a, std::size_t n) { std::sort(a, a + n); }

void stdStableSort(std::int64_t* a, std::size_t n) { std::stable_sort(a, a + n); }

void makeHeapRequests(const std::vector<MergeRuns>& merges) {
  for (const MergeRuns& runs : merges) {
    // Direct calls, which the compiler must keep, unlike the requests of new-expressions.
    void* const ag = ::operator new[](runs.left * sizeof(std::int64_t));
    // Both blocks are held at once, so the second cannot reuse the first one's memory.
    void* const ad = ::operator new[](runs.right * sizeof(std::int64_t));
    ::operator delete[](ag);
    ::operator delete[](ad);
  }
}

void printfDisplay(const std::int64_t* a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    // PRId64 supplies the right length modifier whichever type int64_t is.
    std::printf("%" PRId64 " \n", a[i]);
  }
}
