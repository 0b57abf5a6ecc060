#include "references.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>

void stdSort(std::int64_t* a, std::size_t n) { std::sort(a, a + n); }

void stdStableSort(std::int64_t* a, std::size_t n) { std::stable_sort(a, a + n); }

void textbookInsertionSort(std::int64_t* a, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const std::int64_t key = a[i];
    std::size_t j = i;
    while (j > 0 && a[j - 1] > key) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = key;
  }
}

namespace {

// Direct calls, which the compiler must keep, unlike the requests of new-expressions.
void requestsOfRange(std::size_t first, std::size_t size) {
  if (first + 1 >= size) {
    return;
  }
  const std::size_t middle = first + (size - first) / 2;
  requestsOfRange(first, middle);
  requestsOfRange(middle, size);
  void* const ag = ::operator new[]((middle - first) * sizeof(std::int64_t));
  void* const ad = ::operator new[]((size - middle) * sizeof(std::int64_t));
  ::operator delete[](ag);
  ::operator delete[](ad);
}

}  // namespace

void mergeSortHeapRequests(std::size_t n) { requestsOfRange(0, n); }

void printfDisplay(const std::int64_t* a, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    std::printf("%" PRId64 " \n", a[i]);
  }
}
