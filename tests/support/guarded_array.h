#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Elements with guard values on both sides, so that a write outside the range shows.
class GuardedArray {
 public:
  explicit GuardedArray(const std::vector<std::int64_t>& values);

  std::int64_t* data() { return storage_.data() + kGuards; }
  [[nodiscard]] std::size_t size() const { return storage_.size() - 2 * kGuards; }
  [[nodiscard]] std::vector<std::int64_t> values() const;
  [[nodiscard]] bool guardsIntact() const;

 private:
  static constexpr std::size_t kGuards = 8;
  static constexpr std::int64_t kGuardValue = 0x5a5a5a5a5a5a5a5a;
  std::vector<std::int64_t> storage_;
};
