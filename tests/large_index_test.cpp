// Ranges that reach past index 2^31, and an array past 2^32, in sparse mappings of which only the
// pages touched are ever backed: a position held in 32 bits would go wrong there.

#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "inputs.h"
#include "merge_model.h"
#include "pages.h"
#include "shorter_form.h"
#include "stdout_capture.h"
#include "trace_texts.h"

namespace {

constexpr const char* kNeeds64Bits = "arrays past index 2^31 need a 64-bit address space";

class LargeIndexTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kBoundary = std::size_t{1} << 31;
  // Only the elements this close to the boundary are ever touched, and only their pages backed.
  static constexpr std::size_t kReach = 64;

  void SetUp() override {
    constexpr std::uint64_t kBytes = (std::uint64_t{kBoundary} + kReach) * sizeof(std::int64_t);
    if (sizeof(void*) < sizeof(std::uint64_t)) {
      GTEST_SKIP() << kNeeds64Bits;
    }
    try {
      pages_ = std::make_unique<PageRange>(kBytes);
      pages_->setAccess((kBoundary - kReach) * sizeof(std::int64_t), 2 * kReach * sizeof(std::int64_t),
                        PageRange::Access::ReadWrite);
    } catch (const PageRange::Refused& refused) {
      GTEST_SKIP() << refused.what();
    }
  }

  std::int64_t* array() { return pages_->elements(); }

  void place(std::size_t first, const std::vector<std::int64_t>& values) {
    std::copy(values.begin(), values.end(), array() + first);
  }
  std::vector<std::int64_t> read(std::size_t first, std::size_t size) {
    return {array() + first, array() + size};
  }

 private:
  std::unique_ptr<PageRange> pages_;
};

TEST_F(LargeIndexTest, MergesRunsOnBothSidesOfTheBoundary) {
  place(kBoundary - 3, {-5, 2, 9, -7, 3, 4, 10});
  StdoutCapture capture;
  fusion(array(), kBoundary - 3, kBoundary, kBoundary + 4);
  EXPECT_EQ(capture.finish(), std::string(kBlocksObtainedLine) + std::string(kRunsCopiedLine));
  EXPECT_EQ(read(kBoundary - 3, kBoundary + 4), (std::vector<std::int64_t>{-7, -5, 2, 3, 4, 9, 10}));
}

TEST_F(LargeIndexTest, MergeSortsARangeThatCrossesTheBoundary) {
  const std::size_t first = kBoundary - 5;
  const std::size_t size = kBoundary + 30;
  const std::vector<std::int64_t> values = makeInput(Shape::Extremes, size - first);
  place(first, values);
  array()[first - 1] = 42;
  array()[size] = 43;
  StdoutCapture capture;
  sousTriFusion(array(), first, size);
  EXPECT_EQ(capture.finish(), expectedRangeTrace(first, size));
  EXPECT_EQ(read(first, size), sortedCopy(values));
  EXPECT_EQ(array()[first - 1], 42);
  EXPECT_EQ(array()[size], 43);
}

// 2^32 + 2 elements, all zero but the last two, which must swap: the passes over the zeros only
// read, and the last passes need positions past 2^32, which neither a 32-bit signed nor a 32-bit
// unsigned position holds. The zeros are the system's zero page, mapped in advance for reading
// only (which takes half the time of a fault on each page); the last pages can be written. Under
// emulation, where reading 32 GiB takes minutes, the shorter form sorts 2^31 + 2 elements, which
// still needs positions past a 32-bit signed one.
TEST(LargeIndex, InsertionSortsAnArrayLongerThan2To32) {
  if (sizeof(void*) < sizeof(std::uint64_t)) {
    GTEST_SKIP() << kNeeds64Bits;
  }
  const std::uint64_t fullLength = (std::uint64_t{1} << 32) + 2;
  const std::uint64_t shortLength = (std::uint64_t{1} << 31) + 2;
  const auto length = static_cast<std::size_t>(
      runsShorterForm("the insertion sort of 2^31 + 2 elements instead of 2^32 + 2") ? shortLength
                                                                                     : fullLength);
  constexpr std::size_t kPastTheEnd = 62;
  std::unique_ptr<PageRange> pages;
  try {
    pages = std::make_unique<PageRange>(std::uint64_t{length + kPastTheEnd} * sizeof(std::int64_t),
                                        PageRange::Start::ZerosReadOnly);
    pages->setAccess((length - 3) * sizeof(std::int64_t), (3 + kPastTheEnd) * sizeof(std::int64_t),
                     PageRange::Access::ReadWrite);
  } catch (const PageRange::Refused& refused) {
    GTEST_SKIP() << refused.what();
  }
  std::int64_t* const array = pages->elements();
  array[length - 2] = std::numeric_limits<std::int64_t>::max();
  array[length - 1] = 1;
  array[length] = -1;  // past the end: must stay
  triInsertion(array, length);
  EXPECT_EQ(std::vector<std::int64_t>(array + length - 3, array + length + 1),
            (std::vector<std::int64_t>{0, 1, std::numeric_limits<std::int64_t>::max(), -1}));
}

}  // namespace
