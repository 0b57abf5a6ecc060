// Fuzzes the sorts and the display: the input bytes, eight at a time, are the elements.
// Both sorts must give exactly what std::sort gives and write nothing outside the array; the
// merge sort's trace must have its 4n - 2 lines, and its merge step must merge two sorted runs of
// any lengths; the display must print values that parse back.

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tris.h"
#include "utils.h"

namespace {

constexpr std::size_t kGuards = 8;
constexpr std::int64_t kGuardValue = 0x6b6b6b6b6b6b6b6b;

void require(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

// What the function wrote to std::cout while it ran.
template <typename Function>
std::string streamOutputOf(Function function) {
  std::ostringstream captured;
  std::streambuf* const original = std::cout.rdbuf(captured.rdbuf());
  function();
  std::cout.rdbuf(original);
  return std::move(captured).str();
}

// Sorts a copy of values lying between guard elements and checks the result and the guards.
template <typename Sort>
void checkSort(const std::vector<std::int64_t>& values, const std::vector<std::int64_t>& expected,
               Sort sort) {
  std::vector<std::int64_t> storage(values.size() + 2 * kGuards, kGuardValue);
  std::int64_t* const array = storage.data() + kGuards;
  std::copy(values.begin(), values.end(), array);
  sort(array, values.size());
  require(std::equal(expected.begin(), expected.end(), array));
  require(std::all_of(storage.begin(), storage.begin() + kGuards,
                      [](std::int64_t v) { return v == kGuardValue; }));
  require(
      std::all_of(storage.end() - kGuards, storage.end(), [](std::int64_t v) { return v == kGuardValue; }));
}

// The trace's lines: 2n - 1 range lines, n - 1 pairs of merge lines, then "Tri fusion" last.
void checkMergeTrace(const std::string& trace, std::size_t n) {
  std::size_t rangeLines = 0;
  std::size_t mallocLines = 0;
  std::size_t copyLines = 0;
  std::istringstream lines(trace);
  std::string line;
  while (std::getline(lines, line) && line != "Tri fusion") {
    rangeLines += static_cast<std::size_t>(line == "Sous Tri fusion");
    mallocLines += static_cast<std::size_t>(line == "Malloc");
    copyLines += static_cast<std::size_t>(line == "CopySousTable");
  }
  require(line == "Tri fusion" && lines.peek() == std::char_traits<char>::eof() && trace.ends_with('\n'));
  const std::size_t merges = n == 0 ? 0 : n - 1;
  require(rangeLines == (n == 0 ? 1 : 2 * n - 1) && mallocLines == merges && copyLines == merges);
  require(static_cast<std::size_t>(std::count(trace.begin(), trace.end(), '\n')) ==
          rangeLines + 2 * merges + 1);
}

// The merge step alone, on two sorted runs split where the first byte says, however uneven.
void checkMerge(std::vector<std::int64_t> values, std::size_t middle) {
  const auto split = values.begin() + static_cast<std::ptrdiff_t>(middle);
  std::sort(values.begin(), split);
  std::sort(split, values.end());
  std::vector<std::int64_t> expected(values.size());
  std::merge(values.begin(), split, split, values.end(), expected.begin());
  checkSort(values, expected, [&](std::int64_t* array, std::size_t n) {
    require(streamOutputOf([&] { fusion(array, 0, middle, n); }) == "Malloc\nCopySousTable\n");
  });
}

void checkDisplay(const std::vector<std::int64_t>& values) {
  const std::string text =
      streamOutputOf([&] { affichertab(values.data(), static_cast<std::int32_t>(values.size())); });
  const char* cursor = text.data();
  const char* const end = text.data() + text.size();
  for (const std::int64_t value : values) {
    std::int64_t parsed = 0;
    const auto [next, error] = std::from_chars(cursor, end, parsed);
    require(error == std::errc() && parsed == value);
    require(end - next >= 2 && next[0] == ' ' && next[1] == '\n');
    cursor = next + 2;
  }
  require(cursor == end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int64_t> values(size / sizeof(std::int64_t));
  if (!values.empty()) {
    std::memcpy(values.data(), data, values.size() * sizeof(std::int64_t));
  }
  std::vector<std::int64_t> expected = values;
  std::sort(expected.begin(), expected.end());

  checkSort(values, expected, triInsertion);
  std::string trace;
  checkSort(values, expected, [&](std::int64_t* array, std::size_t n) {
    trace = streamOutputOf([&] { triFusion(array, n); });
  });
  checkMergeTrace(trace, values.size());
  checkMerge(values, size == 0 ? 0 : data[0] % (values.size() + 1));
  checkDisplay(values);
  return 0;
}
