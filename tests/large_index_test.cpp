// Ranges that reach past index 2^31, and an array past 2^32, in sparse mappings of which only the
// pages touched are ever backed: a position held in 32 bits would go wrong there.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <tris/tris.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "inputs.h"
#include "merge_model.h"
#include "stdout_capture.h"
#include "trace_texts.h"

namespace {

class LargeIndexTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kBoundary = std::size_t{1} << 31;
  static constexpr std::size_t kElements = kBoundary + 64;

  void SetUp() override {
    region_ =
        mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region_ == MAP_FAILED) {
      GTEST_SKIP() << "cannot reserve " << kBytes << " bytes of address space";
    }
  }
  void TearDown() override {
    if (region_ != MAP_FAILED) {
      munmap(region_, kBytes);
    }
  }

  std::int64_t* array() { return static_cast<std::int64_t*>(region_); }

  void place(std::size_t first, const std::vector<std::int64_t>& values) {
    std::copy(values.begin(), values.end(), array() + first);
  }
  std::vector<std::int64_t> read(std::size_t first, std::size_t size) {
    return {array() + first, array() + size};
  }

 private:
  static constexpr std::size_t kBytes = kElements * sizeof(std::int64_t);
  void* region_ = MAP_FAILED;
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
// only (which takes half the time of a fault on each page); the last pages can be written.
TEST(LargeIndex, InsertionSortsAnArrayLongerThan2To32) {
  constexpr std::size_t kLength = (std::size_t{1} << 32) + 2;
  constexpr std::size_t kBytes = (kLength + 62) * sizeof(std::int64_t);
  void* const region =
      mmap(nullptr, kBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_POPULATE, -1, 0);
  if (region == MAP_FAILED) {
    GTEST_SKIP() << "cannot reserve " << kBytes << " bytes of address space";
  }
  auto* const array = static_cast<std::int64_t*>(region);
  const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto* const last = reinterpret_cast<char*>(array + kLength - 3);
  char* const tail = last - reinterpret_cast<std::uintptr_t>(last) % pageSize;  // its page's start
  ASSERT_EQ(mprotect(tail, static_cast<std::size_t>(static_cast<char*>(region) + kBytes - tail),
                     PROT_READ | PROT_WRITE),
            0);
  array[kLength - 2] = std::numeric_limits<std::int64_t>::max();
  array[kLength - 1] = 1;
  array[kLength] = -1;  // past the end: must stay
  triInsertion(array, kLength);
  EXPECT_EQ(std::vector<std::int64_t>(array + kLength - 3, array + kLength + 1),
            (std::vector<std::int64_t>{0, 1, std::numeric_limits<std::int64_t>::max(), -1}));
  munmap(region, kBytes);
}

}  // namespace
