// Sorts two small arrays, one by insertion and one by merge sort (which writes its trace), and
// prints both with the display routine.

#include <tris/tris.h>
#include <tris/utils.h>

#include <array>
#include <cstdint>
#include <iostream>

int main() {
  std::array<std::int64_t, 4> byInsertion = {40, -7, 9223372036854775807, 0};
  triInsertion(byInsertion.data(), byInsertion.size());
  affichertab(byInsertion.data(), static_cast<std::int32_t>(byInsertion.size()));

  std::cout << '\n';
  std::array<std::int64_t, 3> byMerge = {2, -1, 0};
  triFusion(byMerge.data(), byMerge.size());
  affichertab(byMerge.data(), static_cast<std::int32_t>(byMerge.size()));
  return 0;
}
