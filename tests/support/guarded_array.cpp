/*
 * Keeps the elements between two runs of guard values in one vector, so a write just past either
 * end changes a guard.
 */
#include "guarded_array.h"

#include <algorithm>

GuardedArray::GuardedArray(const std::vector<std::int64_t>& values)
    : storage_(values.size() + 2 * kGuards, kGuardValue) {
  std::copy(values.begin(), values.end(), data());
}

std::vector<std::int64_t> GuardedArray::values() const {
  return {storage_.begin() + kGuards, storage_.end() - kGuards};
}

bool GuardedArray::guardsIntact() const {
  const auto isGuard = [](std::int64_t value) { return value == kGuardValue; };
  // A stray write of kGuardValue itself does not show.
  return std::all_of(storage_.begin(), storage_.begin() + kGuards, isGuard) &&
         std::all_of(storage_.end() - kGuards, storage_.end(), isGuard);
}
