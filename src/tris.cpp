#include "tris.h"

void triInsertion(std::int64_t* A, std::size_t n) {
  for (std::size_t i = 1; i < n; ++i) {
    const std::int64_t cle = A[i];
    std::size_t j = i - 1;
    // j wraps to the all-ones value when it steps below position 0.
    while (j != static_cast<std::size_t>(-1) && A[j] > cle) {
      A[j + 1] = A[j];
      --j;
    }
    A[j + 1] = cle;
  }
}
