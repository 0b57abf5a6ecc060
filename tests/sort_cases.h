#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One input of the sorting tables: a readable name (used in test names) and its elements.
struct SortCase {
  std::string name;
  std::vector<std::int64_t> values;
};

// The sample of the demonstration, then every input shape crossed with a range of sizes.
std::vector<SortCase> sortCases();

// The reference result: the elements as std::sort orders them.
std::vector<std::int64_t> sortedCopy(std::vector<std::int64_t> values);

// Elements with guard values on both sides, so that a write outside the range shows.
class GuardedArray {
 public:
  explicit GuardedArray(const std::vector<std::int64_t>& values);

  std::int64_t* data() { return storage_.data() + kGuards; }
  std::size_t size() const { return storage_.size() - 2 * kGuards; }
  std::vector<std::int64_t> values() const;
  bool guardsIntact() const;

 private:
  static constexpr std::size_t kGuards = 4;
  static constexpr std::int64_t kGuardValue = 0x5a5a5a5a5a5a5a5a;
  std::vector<std::int64_t> storage_;
};

// Shown by GoogleTest in place of a byte dump of the case.
inline void PrintTo(const SortCase& sortCase, std::ostream* out) { *out << sortCase.name; }
