// The merge kernels of the sort, called directly: every kernel of the library's table that this
// processor runs, and the AVX-512 kernel's lanes built on SIMDe's portable AVX-512 wherever they
// build, each against std::merge. Each run lies against a page that cannot be touched, so that a
// read outside it is a crash, and the output lies between guard values, so that a write outside
// it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "emulated_avx512.h"
#include "guard_pages.h"
#include "guarded_array.h"
#include "kernel_expectations.h"
#include "kernel_runs.h"
#include "kernel_table.h"
#include "merge_bounds.h"
#include "shorter_form.h"

namespace {

using tris::detail::kMergeKernels;
using tris::detail::kScalarKernel;
using tris::detail::MergeFunction;
using tris::detail::MergeKernel;
using tris::detail::runsHere;
using Fence = FencedRun::Fence;

// A kernel under test: one of the library's table, or the AVX-512 lanes on SIMDe, which has no
// place there.
struct Kernel {
  std::string name;
  MergeFunction merge;
  const MergeKernel* ofTheLibrary;  // null for the lanes on SIMDe
};

void PrintTo(const Kernel& kernel, std::ostream* out) { *out << kernel.name; }

std::vector<Kernel> kernelsUnderTest() {
  std::vector<Kernel> kernels;
  kernels.reserve(kMergeKernels.size() + 1);
  for (const MergeKernel& kernel : kMergeKernels) {
    kernels.push_back({std::string(kernel.name), kernel.merge, &kernel});
  }
  kernels.push_back({"avx512_portable", mergeEmulatedAvx512, nullptr});
  return kernels;
}

class MergeKernelTest : public ::testing::TestWithParam<Kernel> {
 protected:
  static constexpr std::size_t kLongestRun = tris::detail::kFrontsOnlyFrom;

  void SetUp() override {
    const MergeKernel* const kernel = GetParam().ofTheLibrary;
    if (kernel == nullptr) {
      std::cout << "[ KERNEL   ] the AVX-512 lanes on "
                << (emulatedAvx512OnSimde() ? "SIMDe's portable AVX-512" : "this build's own AVX-512")
                << '\n';
      return;
    }
    if (!runsHere(*kernel)) {
      GTEST_SKIP() << "the " << kernel->name << " kernel needs " << whatKernelNeeds(kernel->name)
                   << ", which this processor or its system lacks";
    }
    // qemu-user 7.2 turns a masked load into a full load, which reads lanes that hardware leaves
    // alone: where they lie on a guard page, emulation faults where a processor never does.
    if (kernel != &kScalarKernel &&
        runsShorterForm(
            "the " + std::string(kernel->name) +
            " kernel's runs lie away from the guard pages: qemu turns masked loads into full loads")) {
      awayFromGuards_ = true;
    }
  }

  // Merges runs of the given shape and lengths with the kernel, and compares the result with
  // std::merge's; the runs must come out unchanged.
  ::testing::AssertionResult mergesAsStdMerge(Runs runs, std::size_t n1, std::size_t n2, Fence fence) {
    const std::vector<std::int64_t> left = makeRun(runs, true, n1, random_);
    const std::vector<std::int64_t> right = makeRun(runs, false, n2, random_);
    std::vector<std::int64_t> expected(n1 + n2);
    std::merge(left.begin(), left.end(), right.begin(), right.end(), expected.begin());
    return mergesFenced(
        left, right, fence, [&](const std::vector<std::int64_t>& out) { return out == expected; },
        runsName(runs));
  }

  // Merges runs that are not sorted, whose merge holds unspecified values: the kernel must still
  // read and write nothing outside its runs and its output, and write only the runs' values.
  ::testing::AssertionResult mergesUnsortedRunsWithinBounds(std::size_t n1, std::size_t n2, Fence fence) {
    const auto unsortedRun = [&](std::size_t n) {
      std::vector<std::int64_t> run(n);
      for (std::int64_t& element : run) {
        element = static_cast<std::int64_t>(random_() % 64) - 32;
      }
      return run;
    };
    const std::vector<std::int64_t> left = unsortedRun(n1);
    const std::vector<std::int64_t> right = unsortedRun(n2);
    std::vector<std::int64_t> elements = left;
    elements.insert(elements.end(), right.begin(), right.end());
    std::sort(elements.begin(), elements.end());
    const auto holdsOnlyTheirValues = [&](const std::vector<std::int64_t>& out) {
      return std::all_of(out.begin(), out.end(), [&](std::int64_t element) {
        return std::binary_search(elements.begin(), elements.end(), element);
      });
    };
    return mergesFenced(left, right, fence, holdsOnlyTheirValues, "unsorted");
  }

 private:
  // Merges the runs, placed against the fences, into an output between guard values, and checks
  // the output by `isRight`, the guards and the runs.
  template <typename Check>
  ::testing::AssertionResult mergesFenced(const std::vector<std::int64_t>& left,
                                          const std::vector<std::int64_t>& right, Fence fence, Check isRight,
                                          const char* shape) {
    const std::size_t n1 = left.size();
    const std::size_t n2 = right.size();
    const Fence placed = awayFromGuards_ ? Fence::Neither : fence;
    const std::int64_t* const fencedLeft = leftRoom_.place(left, placed);
    const std::int64_t* const fencedRight = rightRoom_.place(right, placed);
    GuardedArray out(std::vector<std::int64_t>(n1 + n2, -42));
    GetParam().merge(fencedLeft, n1, fencedRight, n2, out.data());

    const auto failure = [&](const char* what) {
      return ::testing::AssertionFailure() << what << ": " << shape << " runs of " << n1 << " and " << n2
                                           << (placed == Fence::AfterLast     ? ", fenced after"
                                               : placed == Fence::BeforeFirst ? ", fenced before"
                                                                              : ", away from the fences");
    };
    if (!isRight(out.values())) {
      return failure("not what the merge must write");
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

  std::mt19937_64 random_{31};
  bool awayFromGuards_ = false;
  FencedRun leftRoom_{kLongestRun};
  FencedRun rightRoom_{kLongestRun};
};

// Every pair of run lengths up to 112, natively and under emulation. That passes every length at
// which a kernel changes its way of merging short of four chains side by side (from 128 elements
// in all by steps of one register, from 640 by steps of two): the networks' runs of up to 16 and up
// to 32 elements, the scalar kernel's split (64 in all) and the runs of a step's worth that the
// steps ask for. Within each form it reaches every remainder of either run by the widest step
// (16 elements) and by two of them, against either fence, so that every way the steps can end is
// taken.
TEST_P(MergeKernelTest, MatchesStdMergeForEveryPairOfShortRunLengths) {
  constexpr std::size_t longest = 112;
  for (const Runs runs : kRunShapes) {
    for (std::size_t n1 = 0; n1 <= longest; ++n1) {
      for (std::size_t n2 = 0; n2 <= longest; ++n2) {
        const Fence fence = (n1 + n2) % 2 == 0 ? Fence::AfterLast : Fence::BeforeFirst;
        ASSERT_TRUE(mergesAsStdMerge(runs, n1, n2, fence));
      }
    }
  }
}

// Lengths around those at which a vector kernel merges in four chains, runs too
// short to be merged a step or two steps (four, eight, sixteen or thirty-two elements) at a time
// beside long ones, and long runs.
TEST_P(MergeKernelTest, MatchesStdMergeAcrossItsWaysOfMergingAndOnLongRuns) {
  using tris::detail::kFourChainsFrom;
  using tris::detail::kFourWideChainsFrom;
  std::vector<std::pair<std::size_t, std::size_t>> lengths = {
      {5000, 5000}, {20000, 3}, {3, 20000}, {12345, 54321}, {60000, 60000}, {1, 59999}, {0, 60000}};
  const std::size_t totals[] = {
      kFourChainsFrom - 1,     kFourChainsFrom,     kFourChainsFrom + 1,     255,  256,  257,
      kFourWideChainsFrom - 1, kFourWideChainsFrom, kFourWideChainsFrom + 1, 2047, 2048, 3071};
  for (const std::size_t total : totals) {
    for (std::size_t n1 = total / 2 - 6; n1 <= total / 2 + 6; ++n1) {
      lengths.emplace_back(n1, total - n1);
    }
    for (const std::size_t shortRun :
         {0UL, 1UL, 3UL, 4UL, 5UL, 7UL, 8UL, 9UL, 11UL, 12UL, 13UL, 15UL, 16UL, 17UL, 31UL, 32UL, 33UL}) {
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

// Merges long enough for four chains that all run from the front, balanced and not, and one run
// too short to give each chain a step's worth, against std::merge; and such runs out of order,
// which must leave everything outside the runs and the output untouched.
TEST_P(MergeKernelTest, HandlesMergesThatOutgrowTheCaches) {
  constexpr std::size_t total = tris::detail::kFrontsOnlyFrom;
  const std::pair<std::size_t, std::size_t> lengths[] = {
      {total / 2, total / 2}, {total / 2 - 1, total / 2}, {total / 3, total - total / 3}, {total - 40, 40}};
  for (const Runs runs : kRunShapes) {
    for (const auto& [n1, n2] : lengths) {
      for (const Fence fence : {Fence::AfterLast, Fence::BeforeFirst}) {
        ASSERT_TRUE(mergesAsStdMerge(runs, n1, n2, fence));
      }
    }
  }
  for (const Fence fence : {Fence::AfterLast, Fence::BeforeFirst}) {
    ASSERT_TRUE(mergesUnsortedRunsWithinBounds(total / 2, total / 2, fence));
  }
}

// Runs out of order, of lengths that reach each way of merging (the networks, the merges in two
// and four chains, and the scalar kernel's split), balanced and not:
// whatever the kernel then writes, it stays within its runs and its output and keeps every
// element.
TEST_P(MergeKernelTest, TouchesNothingOutsideItsRunsWhenTheyAreOutOfOrder) {
  const std::size_t lengths[] = {0, 1, 3, 8, 15, 16, 17, 31, 32, 33, 47, 48, 49, 100, 1023, 1024, 1025, 3000};
  for (const std::size_t n1 : lengths) {
    for (const std::size_t n2 : lengths) {
      for (const Fence fence : {Fence::AfterLast, Fence::BeforeFirst}) {
        ASSERT_TRUE(mergesUnsortedRunsWithinBounds(n1, n2, fence));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, MergeKernelTest, ::testing::ValuesIn(kernelsUnderTest()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
