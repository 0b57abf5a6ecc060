// The merge kernels of the sort, called directly: every kernel of the library's table that this
// processor runs, and the AVX-512 kernel's lanes built on SIMDe's portable AVX-512 wherever they
// build, each against std::merge; and which of them the sort's merges take. Each run lies against
// a page that cannot be touched, so that a read outside it is a crash, and the output lies
// between guard values, so that a write outside it shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cpu_features.h"
#include "emulated_avx512.h"
#include "guard_pages.h"
#include "guarded_array.h"
#include "kernel_split_search.h"
#include "kernel_table.h"
#include "shorter_form.h"

namespace {

using tris::detail::CpuidReport;
using tris::detail::featuresOf;
using tris::detail::kernelFor;
using tris::detail::kMergeKernels;
using tris::detail::kScalarKernel;
using tris::detail::kVectorMergeThreshold;
using tris::detail::leftShareOfFirst;
using tris::detail::MergeFunction;
using tris::detail::MergeKernel;
using tris::detail::mergeRuns;
using tris::detail::preferredKernel;
using tris::detail::ProcessorFeatures;
using tris::detail::readCpuidReport;
using tris::detail::runsHere;
using Int64Limits = std::numeric_limits<std::int64_t>;
using Fence = FencedRun::Fence;

// Whether the build's settings give the library the vector kernels (TRIS_VECTOR_MERGE, on x86-64,
// by GCC or Clang), as CMake tells the tests: what the library's own answer is held to.
constexpr bool kVectorKernelsBuilt = TRIS_EXPECT_VECTOR_KERNELS != 0;

// What a processor must offer each kernel of the library's table, the kernel that long merges
// should prefer first: the tests' own expectation, which the library's choice is held to.
struct Requirement {
  std::string_view kernel;
  bool (*met)(const ProcessorFeatures& features);
  const char* what;
};

const Requirement kRequirements[] = {
    {"avx512", [](const ProcessorFeatures& features) { return features.avx512f; },
     "AVX-512F, with the mask and ZMM registers saved by the system"},
    {"avx2", [](const ProcessorFeatures& features) { return features.avx2; },
     "AVX2, with the YMM registers saved by the system"},
    {"scalar", [](const ProcessorFeatures& /*features*/) { return true; }, "nothing"},
};

const Requirement* requirementOf(std::string_view kernel) {
  const auto found =
      std::find_if(std::begin(kRequirements), std::end(kRequirements),
                   [&](const Requirement& requirement) { return requirement.kernel == kernel; });
  return found == std::end(kRequirements) ? nullptr : found;
}

const MergeKernel* libraryKernel(std::string_view name) {
  const auto found = std::find_if(kMergeKernels.begin(), kMergeKernels.end(),
                                  [&](const MergeKernel& kernel) { return kernel.name == name; });
  return found == kMergeKernels.end() ? nullptr : &*found;
}

// The features that the compiler's run-time library reads of this processor, where this build
// holds the vector kernels to use them; none elsewhere.
ProcessorFeatures featuresByTheCompiler() {
  const VectorReport report = readVectorReport();
  ProcessorFeatures features;
  features.avx2 = kVectorKernelsBuilt && report.avx2Usable;
  features.avx512f = kVectorKernelsBuilt && report.avx512fUsable;
  return features;
}

// The kernel that long merges should take: the first of the requirements that the features meet.
const MergeKernel& expectedLongMergeKernel(const ProcessorFeatures& features) {
  for (const Requirement& requirement : kRequirements) {
    const MergeKernel* const kernel = libraryKernel(requirement.kernel);
    if (kernel != nullptr && requirement.met(features)) {
      return *kernel;
    }
  }
  return kScalarKernel;
}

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
    const MergeKernel* const kernel = GetParam().ofTheLibrary;
    if (kernel == nullptr) {
      std::cout << "[ KERNEL   ] the AVX-512 lanes on "
                << (emulatedAvx512OnSimde() ? "SIMDe's portable AVX-512" : "this build's own AVX-512")
                << '\n';
      return;
    }
    if (!runsHere(*kernel)) {
      const Requirement* const requirement = requirementOf(kernel->name);
      GTEST_SKIP() << "the " << kernel->name << " kernel needs "
                   << (requirement != nullptr ? requirement->what : "what this processor lacks")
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

    const Fence placed = awayFromGuards_ ? Fence::Neither : fence;
    const std::int64_t* const fencedLeft = leftRoom_.place(left, placed);
    const std::int64_t* const fencedRight = rightRoom_.place(right, placed);
    GuardedArray out(std::vector<std::int64_t>(n1 + n2, -42));
    GetParam().merge(fencedLeft, n1, fencedRight, n2, out.data());

    const auto failure = [&](const char* what) {
      return ::testing::AssertionFailure()
             << what << ": " << runsName(runs) << " runs of " << n1 << " and " << n2
             << (placed == Fence::AfterLast     ? ", fenced after"
                 : placed == Fence::BeforeFirst ? ", fenced before"
                                                : ", away from the fences");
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
  bool awayFromGuards_ = false;
  FencedRun leftRoom_{kLongestRun};
  FencedRun rightRoom_{kLongestRun};
};

// Every pair of lengths up to 200, so past the lengths from which a vector kernel is chosen and
// merges from both ends, through every length of run that the networks (runs of up to 16 and up
// to 32 elements each) pad, and across every way the steps of four and of sixteen elements can
// end, against either fence. Under emulation, up to 112: still past all of those lengths.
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

// Lengths around those at which a vector kernel merges from both ends and in three parts, runs
// too short to be merged a step or two steps (four, eight, sixteen or thirty-two elements) at a
// time beside long ones, and long runs.
TEST_P(MergeKernelTest, MatchesStdMergeAcrossItsWaysOfMergingAndOnLongRuns) {
  std::vector<std::pair<std::size_t, std::size_t>> lengths = {
      {5000, 5000}, {20000, 3}, {3, 20000}, {12345, 54321}, {60000, 60000}, {1, 59999}, {0, 60000}};
  for (const std::size_t total : {95UL, 96UL, 97UL, 2046UL, 2047UL, 2048UL, 2049UL, 3071UL}) {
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

INSTANTIATE_TEST_SUITE_P(Kernels, MergeKernelTest, ::testing::ValuesIn(kernelsUnderTest()),
                         [](const auto& test) { return test.param.name; });

// A processor and its system as CPUID and XGETBV would report them, and the kernel that long
// merges must take there where the vector kernels are built.
struct ChoiceCase {
  const char* processor;
  CpuidReport report;
  std::string_view kernel;
};

constexpr std::uint32_t kOsxsave = 1U << 27;  // leaf 1, ECX
constexpr std::uint32_t kAvx2 = 1U << 5;      // leaf 7, EBX
constexpr std::uint32_t kAvx512f = 1U << 16;  // leaf 7, EBX
constexpr std::uint64_t kYmmSaved = 0x7;      // XCR0: x87, SSE and AVX state
constexpr std::uint64_t kZmmSaved = 0xe7;     // and the mask, ZMM_Hi256 and Hi16_ZMM state

const ChoiceCase kChoiceCases[] = {
    {"nothing", {}, "scalar"},
    {"neither AVX2 nor AVX-512, every state saved", {kOsxsave, 0, kZmmSaved}, "scalar"},
    {"AVX2", {kOsxsave, kAvx2, kYmmSaved}, "avx2"},
    {"AVX2, every state saved", {kOsxsave, kAvx2, kZmmSaved}, "avx2"},
    {"AVX2, its YMM state not saved", {kOsxsave, kAvx2, 0x3}, "scalar"},
    {"AVX2, XGETBV not enabled by the system", {0, kAvx2, kZmmSaved}, "scalar"},
    {"AVX-512F and AVX2", {kOsxsave, kAvx2 | kAvx512f, kZmmSaved}, "avx512"},
    {"AVX-512F and AVX2, the ZMM state not saved", {kOsxsave, kAvx2 | kAvx512f, kYmmSaved}, "avx2"},
    {"AVX-512F and AVX2, the Hi16_ZMM state not saved", {kOsxsave, kAvx2 | kAvx512f, 0x67}, "avx2"},
    {"AVX-512F and AVX2, the mask state not saved", {kOsxsave, kAvx2 | kAvx512f, 0xc7}, "avx2"},
    {"AVX-512F and AVX2, the ZMM_Hi256 state not saved", {kOsxsave, kAvx2 | kAvx512f, 0xa7}, "avx2"},
    {"AVX-512F and AVX2, the ZMM state but not the YMM state saved",
     {kOsxsave, kAvx2 | kAvx512f, 0xe3},
     "scalar"},
    {"AVX-512F and AVX2, XGETBV not enabled by the system", {0, kAvx2 | kAvx512f, kZmmSaved}, "scalar"},
    {"AVX-512F without AVX2", {kOsxsave, kAvx512f, kZmmSaved}, "avx512"},
    {"AVX-512F without AVX2, the ZMM state not saved", {kOsxsave, kAvx512f, kYmmSaved}, "scalar"},
};

// The library's choice for every kind of processor, on every machine: a row of its table out of
// place or missing, or a kernel that asks for the wrong feature, shows here whatever this
// processor offers.
TEST(KernelChoice, LongMergesTakeTheKernelThatEachProcessorPrefers) {
  for (const ChoiceCase& choice : kChoiceCases) {
    const std::string_view expected = kVectorKernelsBuilt ? choice.kernel : "scalar";
    EXPECT_EQ(preferredKernel(featuresOf(choice.report)).name, expected) << choice.processor;
  }
}

// The table holds every kernel that this build holds, in the order of preference, and no other.
TEST(KernelChoice, TheTableHoldsTheKernelsOfThisBuild) {
  std::vector<std::string_view> names(kMergeKernels.size());
  std::transform(kMergeKernels.begin(), kMergeKernels.end(), names.begin(),
                 [](const MergeKernel& kernel) { return kernel.name; });
  const std::vector<std::string_view> expected =
      kVectorKernelsBuilt ? std::vector<std::string_view>{"avx512", "avx2", "scalar"}
                          : std::vector<std::string_view>{"scalar"};
  EXPECT_EQ(names, expected);
}

// What the compiler's run-time library reads of AVX2 and AVX-512, or why it could not be asked.
std::string describe(const VectorReport& report) {
  if (!report.unreadable.empty()) {
    return "AVX2 and AVX-512 not asked for: " + report.unreadable;
  }
  const auto said = [](bool yes) { return yes ? "usable" : "not usable"; };
  return std::string("AVX2 ") + said(report.avx2Usable) + ", AVX-512F " + said(report.avx512fUsable);
}

// The library reads this processor and its system as the compiler's run-time library does, so
// that no kernel's tests skip unnoticed on a processor that runs it, and none runs where it
// cannot.
TEST(KernelChoice, ThisProcessorIsReadAsTheCompilerReadsIt) {
  const ProcessorFeatures expected = featuresByTheCompiler();
  std::cout << "[ KERNEL   ] " << describe(readVectorReport()) << "; long merges take the "
            << expectedLongMergeKernel(expected).name << " kernel\n";
  const ProcessorFeatures read = featuresOf(readCpuidReport());
  EXPECT_EQ(read.avx2, expected.avx2);
  EXPECT_EQ(read.avx512f, expected.avx512f);
  for (const MergeKernel& kernel : kMergeKernels) {
    const Requirement* const requirement = requirementOf(kernel.name);
    ASSERT_NE(requirement, nullptr) << "no requirement known for the " << kernel.name << " kernel";
    EXPECT_EQ(runsHere(kernel),
              (kVectorKernelsBuilt || &kernel == &kScalarKernel) && requirement->met(expected))
        << "the " << kernel.name << " kernel";
  }
}

// The kernel each merge of the sort takes, as the kernel that actually merged: the scalar one
// for the short merges, the best that runs here for the others, and the scalar one for all where
// no vector kernel runs.
TEST(KernelChoice, LongMergesTakeTheBestKernelThatRunsHereAndShortOnesTheScalarOne) {
  const MergeKernel& longMerges = expectedLongMergeKernel(featuresByTheCompiler());
  const std::pair<std::size_t, const MergeKernel*> cases[] = {{0, &kScalarKernel},
                                                              {2, &kScalarKernel},
                                                              {kVectorMergeThreshold - 1, &kScalarKernel},
                                                              {kVectorMergeThreshold, &longMerges},
                                                              {18, &longMerges},
                                                              {5000, &longMerges}};
  std::mt19937_64 random(3);
  for (const auto& [n, kernel] : cases) {
    EXPECT_EQ(kernelFor(n).name, kernel->name) << n << " elements";
    const std::vector<std::int64_t> left = makeRun(Runs::Distinct, true, n / 2, random);
    const std::vector<std::int64_t> right = makeRun(Runs::Distinct, false, n - n / 2, random);
    std::vector<std::int64_t> expected(n);
    std::merge(left.begin(), left.end(), right.begin(), right.end(), expected.begin());
    std::vector<std::int64_t> out(n);
    EXPECT_EQ(mergeRuns(left.data(), left.size(), right.data(), right.size(), out.data()).name, kernel->name)
        << n << " elements";
    EXPECT_EQ(out, expected) << n << " elements";
  }
}

// What a kernel writes of runs that are out of order, which each kernel merges in a way of its
// own, reading and writing nothing outside them.
std::vector<std::int64_t> mergeOfRunsOutOfOrder(MergeFunction merge, const std::vector<std::int64_t>& left,
                                                const std::vector<std::int64_t>& right) {
  std::vector<std::int64_t> out(left.size() + right.size());
  merge(left.data(), left.size(), right.data(), right.size(), out.data());
  return out;
}

// Each merge of the sort is made by the kernel chosen for it, and not only named: on runs out of
// order the kernels that run here write different merges, so what mergeRuns writes tells which
// of them merged. The lengths are those where the kernels' ways differ: the longest short merge,
// which the scalar kernel makes and a vector kernel would make by a network, and long merges,
// which the vector kernels make in steps of different widths. (Vector networks of the same
// width merge alike.)
TEST(KernelChoice, EachMergeIsMadeByTheKernelChosenForIt) {
  const MergeKernel& longMerges = expectedLongMergeKernel(featuresByTheCompiler());
  std::mt19937_64 random(11);
  for (const std::size_t n : {kVectorMergeThreshold - 1, std::size_t{300}, std::size_t{5000}}) {
    const MergeKernel& expected = n < kVectorMergeThreshold ? kScalarKernel : longMerges;
    std::vector<std::int64_t> left(n / 2);
    std::vector<std::int64_t> right(n - n / 2);
    for (std::int64_t& element : left) {
      element = static_cast<std::int64_t>(random() % 1000);
    }
    for (std::int64_t& element : right) {
      element = static_cast<std::int64_t>(random() % 1000);
    }
    const std::vector<std::int64_t> ours = mergeOfRunsOutOfOrder(expected.merge, left, right);
    for (const MergeKernel& other : kMergeKernels) {
      if (&other != &expected && runsHere(other)) {
        ASSERT_NE(mergeOfRunsOutOfOrder(other.merge, left, right), ours)
            << "the " << other.name << " and " << expected.name << " kernels merge " << n
            << " elements out of order alike: they cannot be told apart this way";
      }
    }
    std::vector<std::int64_t> out(n);
    const MergeKernel& named = mergeRuns(left.data(), left.size(), right.data(), right.size(), out.data());
    EXPECT_EQ(out, ours) << n << " elements: not merged by the " << expected.name << " kernel";
    EXPECT_EQ(named.name, expected.name) << n << " elements";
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
