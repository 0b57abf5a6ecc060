// Ranges that reach past index 2^31 and past index 2^32, and an array past 2^32, in sparse
// mappings of which only the pages touched are ever backed: a position or an offset held in 32
// bits, signed or unsigned, would go wrong there.

#include <gtest/gtest.h>
#include <tris/tris.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "expected_trace_lines.h"
#include "inputs.h"
#include "merge_model.h"
#include "pages.h"
#include "shorter_form.h"
#include "stdout_capture.h"

namespace {

constexpr const char* kNeeds64Bits = "arrays past index 2^31 need a 64-bit address space";

// Why this build cannot run the tests over such arrays, or null when it can.
const char* largeArraysRefused() {
  if (sizeof(void*) < sizeof(std::uint64_t)) {
    return kNeeds64Bits;
  }
#if defined(TRIS_THREAD_SANITIZED_BUILD)
  return "ThreadSanitizer would shadow the tens of GiB of address space of an array past 2^31";
#else
  return nullptr;
#endif
}

// The index that a range crosses: past a 32-bit signed position, or past a 32-bit unsigned one.
struct Boundary {
  const char* name;
  std::uint64_t index;
};

void PrintTo(const Boundary& boundary, std::ostream* out) { *out << boundary.name; }

class LargeIndexTest : public ::testing::TestWithParam<Boundary> {
 protected:
  // Only the elements this close to the boundary are ever touched, and only their pages backed.
  static constexpr std::size_t kReach = 64;

  void SetUp() override {
    if (const char* refused = largeArraysRefused()) {
      GTEST_SKIP() << refused;
    }
    boundary_ = static_cast<std::size_t>(GetParam().index);
    try {
      pages_ = std::make_unique<PageRange>((GetParam().index + kReach) * sizeof(std::int64_t));
      pages_->setAccess((boundary_ - kReach) * sizeof(std::int64_t), 2 * kReach * sizeof(std::int64_t),
                        PageRange::Access::ReadWrite);
    } catch (const PageRange::Refused& refused) {
      GTEST_SKIP() << refused.what();
    }
  }

  [[nodiscard]] std::size_t boundary() const { return boundary_; }
  std::int64_t* array() { return pages_->elements(); }

  void place(std::size_t first, const std::vector<std::int64_t>& values) {
    std::copy(values.begin(), values.end(), array() + first);
  }
  std::vector<std::int64_t> read(std::size_t first, std::size_t size) {
    return {array() + first, array() + size};
  }

 private:
  std::unique_ptr<PageRange> pages_;
  std::size_t boundary_ = 0;
};

TEST_P(LargeIndexTest, MergesRunsOnBothSidesOfTheBoundary) {
  place(boundary() - 3, {-5, 2, 9, -7, 3, 4, 10});
  StdoutCapture capture;
  fusion(array(), boundary() - 3, boundary(), boundary() + 4);
  EXPECT_EQ(capture.finish(), std::string(kBlocksObtainedLine) + std::string(kRunsCopiedLine));
  EXPECT_EQ(read(boundary() - 3, boundary() + 4), (std::vector<std::int64_t>{-7, -5, 2, 3, 4, 9, 10}));
}

// Long enough for a merge of long runs at the top, and short ranges on both sides.
TEST_P(LargeIndexTest, MergeSortsARangeThatCrossesTheBoundary) {
  const std::size_t first = boundary() - 5;
  const std::size_t size = boundary() + 30;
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

INSTANTIATE_TEST_SUITE_P(Boundaries, LargeIndexTest,
                         ::testing::Values(Boundary{"past_2_to_31", std::uint64_t{1} << 31},
                                           Boundary{"past_2_to_32", std::uint64_t{1} << 32}),
                         [](const auto& test) { return std::string(test.param.name); });

// 2^32 + 2 elements, all zero but the last two, which must swap: the passes over the zeros only
// read, and the last passes need positions past 2^32, which neither a 32-bit signed nor a 32-bit
// unsigned position holds. The zeros are the system's zero pages, mapped in advance for reading
// only, huge ones where the system has them; the last pages can be written. Under
// emulation, where reading 32 GiB takes minutes, the shorter form sorts 2^31 + 2 elements, which
// still needs positions past a 32-bit signed one.
TEST(LargeIndex, InsertionSortsAnArrayLongerThan2To32) {
  if (const char* refused = largeArraysRefused()) {
    GTEST_SKIP() << refused;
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
