// Fuzzes the sorts and the display: the input bytes, eight at a time, are the elements.
// Both sorts must give exactly what std::sort gives and write nothing outside the array; the
// merge sort's trace must be the model's, byte for byte, and its merge step and each merge
// kernel must merge two sorted runs of any lengths as std::merge does; the display must write
// each value as std::to_chars does.

#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "display_text.h"
#include "expected_trace_lines.h"
#include "guarded_array.h"
#include "inputs.h"
#include "kernel_table.h"
#include "merge_model.h"
#include "stream_capture.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The input's bytes as elements, eight little-endian bytes each, so that a seed means the same
// elements on every processor.
std::vector<std::int64_t> elementsOf(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int64_t> values(size / sizeof(std::int64_t));
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint64_t bits = 0;
    for (std::size_t byte = sizeof(std::int64_t); byte-- > 0;) {
      bits = (bits << 8) | data[i * sizeof(std::int64_t) + byte];
    }
    values[i] = static_cast<std::int64_t>(bits);
  }
  return values;
}

// Sorts a copy of values lying between guard elements and checks the result and the guards.
template <typename Sort>
void checkSort(const std::vector<std::int64_t>& values, const std::vector<std::int64_t>& expected,
               Sort sort) {
  GuardedArray array(values);
  sort(array.data(), array.size());
  require(array.values() == expected);
  require(array.guardsIntact());
}

// Each merge kernel that runs here, directly, on the two runs, each in a block of exactly its
// size, so that the sanitizer sees a read past either end.
void checkKernels(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right,
                  const std::vector<std::int64_t>& expected) {
  for (const tris::detail::MergeKernel& kernel : tris::detail::kMergeKernels) {
    if (!tris::detail::runsHere(kernel)) {
      continue;
    }
    GuardedArray out(std::vector<std::int64_t>(expected.size()));
    kernel.merge(left.data(), left.size(), right.data(), right.size(), out.data());
    require(out.values() == expected);
    require(out.guardsIntact());
  }
}

// The merge step alone, and the merge kernels, on two sorted runs split where the first byte
// says, however uneven.
void checkMerge(std::vector<std::int64_t> values, std::size_t middle) {
  const auto split = values.begin() + static_cast<std::ptrdiff_t>(middle);
  std::sort(values.begin(), split);
  std::sort(split, values.end());
  std::vector<std::int64_t> expected(values.size());
  std::merge(values.begin(), split, split, values.end(), expected.begin());
  const std::string mergeTrace = std::string(kBlocksObtainedLine) + std::string(kRunsCopiedLine);
  checkSort(values, expected, [&](std::int64_t* array, std::size_t n) {
    require(streamOutputOf([&] { fusion(array, 0, middle, n); }) == mergeTrace);
  });
  checkKernels({values.begin(), split}, {split, values.end()}, expected);
}

void checkDisplay(const std::vector<std::int64_t>& values) {
  require(streamOutputOf([&] { affichertab(values.data(), static_cast<std::int32_t>(values.size())); }) ==
          expectedDisplay(values));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::int64_t> values = elementsOf(data, size);
  const std::vector<std::int64_t> expected = sortedCopy(values);

  checkSort(values, expected, [](std::int64_t* array, std::size_t n) {
    require(streamOutputOf([&] { triInsertion(array, n); }).empty());
  });
  checkSort(values, expected, [](std::int64_t* array, std::size_t n) {
    require(streamOutputOf([&] { triFusion(array, n); }) == expectedSortTrace(n));
  });
  checkMerge(values, size == 0 ? 0 : data[0] % (values.size() + 1));
  checkDisplay(values);
  return 0;
}
