// The merge kernels of the sort, called directly: the scalar one, and the vector one where the
// processor runs it, each against std::merge; and which of them mergeRuns chooses. Each run lies
// against a page that cannot be touched, so that a read outside it is a crash, and the output
// lies between guard values, so that a write outside it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cpu_features.h"
#include "guard_pages.h"
#include "guarded_array.h"
#include "merge_kernels.h"
#include "shorter_form.h"
#include "split_search.h"

namespace tris::detail {

void PrintTo(MergeKernel kernel, std::ostream* out) {
  *out << (kernel == MergeKernel::Vector ? "the vector kernel" : "the scalar kernel");
}

}  // namespace tris::detail

namespace {

using tris::detail::kernelFor;
using tris::detail::leftShareOfFirst;
using tris::detail::MergeKernel;
using tris::detail::mergeRuns;
using tris::detail::mergeScalar;
using tris::detail::mergeVector;
using tris::detail::vectorMergeAvailable;
using tris::detail::vectorMergeBuilt;
using Int64Limits = std::numeric_limits<std::int64_t>;
using Fence = FencedRun::Fence;

struct Kernel {
  const char* name;
  void (*merge)(const std::int64_t*, std::size_t, const std::int64_t*, std::size_t, std::int64_t*);
  bool needsAvx2;
};

void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

const Kernel kKernels[] = {{"scalar", mergeScalar, false}, {"vector", mergeVector, true}};

// What the two runs of a merge hold.
enum class Runs { Distinct, FewValues, AllEqual, Extremes, LeftBelowRight, RightBelowLeft };

constexpr Runs kRunShapes[] = {Runs::Distinct, Runs::FewValues,      Runs::AllEqual,
                               Runs::Extremes, Runs::LeftBelowRight, Runs::RightBelowLeft};

const char* runsName(Runs runs) {
  switch (runs) {
    case Runs::Distinct:
      return "distinct";
    case Runs::FewValues:
      return "few values";
    case Runs::AllEqual:
      return "all equal";
    case Runs::Extremes:
      return "extremes";
    case Runs::LeftBelowRight:
      return "left below right";
    case Runs::RightBelowLeft:
      return "right below left";
  }
  return "?";
}

// A sorted run of n elements, built in order from a start and steps, which needs no sort.
std::vector<std::int64_t> makeRun(Runs runs, bool isLeft, std::size_t n, std::mt19937_64& random) {
  constexpr std::int64_t kExtremes[] = {Int64Limits::min(),     Int64Limits::min() + 1, -1, 0, 1,
                                        Int64Limits::max() - 1, Int64Limits::max()};
  const auto below = [&](std::uint64_t bound) { return static_cast<std::int64_t>(random() % bound); };
  // Steps small enough that a run climbs less than 2^62 in all.
  const std::uint64_t widestStep = (std::uint64_t{1} << 62) / (n + 1);
  std::vector<std::int64_t> run(n);
  switch (runs) {
    case Runs::Distinct: {
      std::int64_t value = -(std::int64_t{1} << 62) + below(std::uint64_t{1} << 40);
      for (std::int64_t& element : run) {
        value += 1 + below(widestStep);
        element = value;
      }
      break;
    }
    case Runs::FewValues: {  // both runs climb slowly from -3: long stretches of equal values
      std::int64_t value = -3;
      for (std::int64_t& element : run) {
        value += static_cast<std::int64_t>(below(4) == 0);
        element = value;
      }
      break;
    }
    case Runs::AllEqual:
      std::fill(run.begin(), run.end(), 7);
      break;
    case Runs::Extremes: {  // the largest value often, which the vector kernel also pads with
      auto index = static_cast<std::size_t>(below(3));
      for (std::int64_t& element : run) {
        index = std::min(index + static_cast<std::size_t>(below(3) == 0), std::size(kExtremes) - 1);
        element = kExtremes[index];
      }
      break;
    }
    case Runs::LeftBelowRight:
    case Runs::RightBelowLeft: {  // one run below zero, the other at zero or above
      const bool below0 = isLeft == (runs == Runs::LeftBelowRight);
      std::int64_t value = below0 ? -(std::int64_t{1} << 62) : 0;
      for (std::int64_t& element : run) {
        element = value;
        value += below(widestStep);
      }
      break;
    }
  }
  return run;
}

class MergeKernelTest : public ::testing::TestWithParam<Kernel> {
 protected:
  static constexpr std::size_t kLongestRun = 60'000;

  void SetUp() override {
    if (GetParam().needsAvx2 && !vectorMergeBuilt()) {
      GTEST_SKIP() << "the vector kernel is not built in: it is built for x86-64, by GCC and Clang, unless "
                      "TRIS_VECTOR_MERGE is OFF";
    }
    if (GetParam().needsAvx2 && !vectorMergeAvailable()) {
      GTEST_SKIP() << "this processor lacks AVX2, or its system does not save the YMM registers";
    }
  }

  // Merges runs of the given shape and lengths with the kernel, and compares the result with
  // std::merge's; the runs must come out unchanged.
  ::testing::AssertionResult mergesAsStdMerge(Runs runs, std::size_t n1, std::size_t n2, Fence fence) {
    const std::vector<std::int64_t> left = makeRun(runs, true, n1, random_);
    const std::vector<std::int64_t> right = makeRun(runs, false, n2, random_);
    std::vector<std::int64_t> expected(n1 + n2);
    std::merge(left.begin(), left.end(), right.begin(), right.end(), expected.begin());

    const std::int64_t* const fencedLeft = leftRoom_.place(left, fence);
    const std::int64_t* const fencedRight = rightRoom_.place(right, fence);
    GuardedArray out(std::vector<std::int64_t>(n1 + n2, -42));
    GetParam().merge(fencedLeft, n1, fencedRight, n2, out.data());

    const auto failure = [&](const char* what) {
      return ::testing::AssertionFailure()
             << what << ": " << runsName(runs) << " runs of " << n1 << " and " << n2
             << (fence == Fence::AfterLast ? ", fenced after" : ", fenced before");
    };
    if (out.values() != expected) {
      return failure("not the merge");
    }
    if (!out.guardsIntact()) {
      return failure("written outside the output");
    }
    if (!std::equal(left.begin(), left.end(), fencedLeft) ||
        !std::equal(right.begin(), right.end(), fencedRight)) {
      return failure("a run was changed");
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::mt19937_64 random_{31};
  FencedRun leftRoom_{kLongestRun};
  FencedRun rightRoom_{kLongestRun};
};

// Every pair of lengths up to 200, so past the lengths from which the vector kernel is chosen and
// merges from both ends, through every length of run that its networks (runs of up to 16 and up
// to 32 elements each) pad, and across every way its four-element steps can end, against either
// fence. Under emulation, up to 112: still past both of those lengths.
TEST_P(MergeKernelTest, MatchesStdMergeForEveryPairOfShortRunLengths) {
  const std::size_t longest =
      runsShorterForm("every pair of run lengths up to 112 instead of 200") ? 112 : 200;
  for (const Runs runs : kRunShapes) {
    for (std::size_t n1 = 0; n1 <= longest; ++n1) {
      for (std::size_t n2 = 0; n2 <= longest; ++n2) {
        const Fence fence = (n1 + n2) % 2 == 0 ? Fence::AfterLast : Fence::BeforeFirst;
        ASSERT_TRUE(mergesAsStdMerge(runs, n1, n2, fence));
      }
    }
  }
}

// Lengths around those at which the vector kernel merges from both ends and in three parts, runs
// too short to be merged four or eight elements at a time beside long ones, and long runs.
TEST_P(MergeKernelTest, MatchesStdMergeAcrossItsWaysOfMergingAndOnLongRuns) {
  std::vector<std::pair<std::size_t, std::size_t>> lengths = {
      {5000, 5000}, {20000, 3}, {3, 20000}, {12345, 54321}, {60000, 60000}, {1, 59999}, {0, 60000}};
  for (const std::size_t total : {95UL, 96UL, 97UL, 2046UL, 2047UL, 2048UL, 2049UL, 3071UL}) {
    for (std::size_t n1 = total / 2 - 6; n1 <= total / 2 + 6; ++n1) {
      lengths.emplace_back(n1, total - n1);
    }
    for (const std::size_t shortRun : {0UL, 1UL, 3UL, 4UL, 5UL, 7UL, 8UL, 9UL, 11UL, 12UL, 13UL}) {
      lengths.emplace_back(shortRun, total - shortRun);
      lengths.emplace_back(total - shortRun, shortRun);
    }
  }
  for (const Runs runs : kRunShapes) {
    for (const auto& [n1, n2] : lengths) {
      for (const Fence fence : {Fence::AfterLast, Fence::BeforeFirst}) {
        ASSERT_TRUE(mergesAsStdMerge(runs, n1, n2, fence));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, MergeKernelTest, ::testing::ValuesIn(kKernels),
                         [](const auto& test) { return std::string(test.param.name); });

// What the processor and the operating system say of AVX2, or why they could not be asked.
std::string describe(const Avx2Report& report) {
  if (!report.unreadable.empty()) {
    return "AVX2 not asked for: " + report.unreadable;
  }
  return std::string("AVX2 ") + (report.processorHasAvx2 ? "present" : "absent") + ", YMM state " +
         (report.systemSavesYmm ? "saved" : "not saved");
}

// The library's own test for AVX2 against what the processor and the operating system report,
// so that the vector kernel's tests cannot skip unnoticed on a processor that runs it.
TEST(KernelChoice, TheVectorKernelIsAvailableExactlyWhereTheProcessorRunsAvx2) {
  const Avx2Report report = readAvx2Report();
  const bool expected = vectorMergeBuilt() && report.avx2Runs();
  std::cout << "[ KERNEL   ] " << describe(report) << "; the vector kernel "
            << (vectorMergeBuilt() ? "built" : "not built") << "; long merges take the "
            << (expected ? "vector" : "scalar") << " kernel\n";
  EXPECT_EQ(vectorMergeAvailable(), expected);
}

// The kernel each merge of the sort takes: the scalar one for the short merges, the vector one
// for the others wherever it runs, and the scalar one for all where it does not.
TEST(KernelChoice, LongMergesTakeTheVectorKernelWhereItRunsAndShortOnesTheScalarOne) {
  const bool vectorRuns = vectorMergeBuilt() && readAvx2Report().avx2Runs();
  const MergeKernel longMerges = vectorRuns ? MergeKernel::Vector : MergeKernel::Scalar;
  const std::pair<std::size_t, MergeKernel> cases[] = {{0, MergeKernel::Scalar},  {2, MergeKernel::Scalar},
                                                       {16, MergeKernel::Scalar}, {17, longMerges},
                                                       {18, longMerges},          {5000, longMerges}};
  std::mt19937_64 random(3);
  for (const auto& [n, kernel] : cases) {
    EXPECT_EQ(kernelFor(n), kernel) << n << " elements";
    const std::vector<std::int64_t> left = makeRun(Runs::Distinct, true, n / 2, random);
    const std::vector<std::int64_t> right = makeRun(Runs::Distinct, false, n - n / 2, random);
    std::vector<std::int64_t> expected(n);
    std::merge(left.begin(), left.end(), right.begin(), right.end(), expected.begin());
    std::vector<std::int64_t> out(n);
    EXPECT_EQ(mergeRuns(left.data(), left.size(), right.data(), right.size(), out.data()), kernel)
        << n << " elements";
    EXPECT_EQ(out, expected) << n << " elements";
  }
}

// The split search against a count taken by merging front to back, the right run first on equal
// heads, for every count of every pair of short runs with many equal values.
TEST(MergeSplit, CountsTheLeftElementsAmongTheFirstOfTheMerge) {
  std::mt19937_64 random(5);
  for (std::size_t n1 = 0; n1 <= 12; ++n1) {
    for (std::size_t n2 = 0; n2 <= 12; ++n2) {
      const std::vector<std::int64_t> left = makeRun(Runs::FewValues, true, n1, random);
      const std::vector<std::int64_t> right = makeRun(Runs::FewValues, false, n2, random);
      std::size_t fromLeft = 0;
      std::size_t fromRight = 0;
      for (std::size_t count = 0; count <= n1 + n2; ++count) {
        ASSERT_EQ(leftShareOfFirst(count, left.data(), n1, right.data(), n2), fromLeft)
            << "runs of " << n1 << " and " << n2 << ", first " << count;
        const bool takeLeft = fromRight == n2 || (fromLeft < n1 && left[fromLeft] < right[fromRight]);
        (takeLeft ? fromLeft : fromRight) += 1;
      }
    }
  }
}

}  // namespace
