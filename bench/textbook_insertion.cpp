// The textbook insertion sort, in a unit of its own so that its code alone is built to start
// its loops on a 32-byte boundary (see the build file).

#include "references.h"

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
