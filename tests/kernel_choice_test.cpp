// Which merge kernel the sort's merges take: the library's choice for every kind of processor,
// its reading of this one, and the kernel that each merge is made by.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cpu_features.h"
#include "kernel_expectations.h"
#include "kernel_runs.h"
#include "kernel_table.h"

namespace {

using tris::detail::CpuidReport;
using tris::detail::featuresOf;
using tris::detail::kernelFor;
using tris::detail::kLongMergeFrom;
using tris::detail::kMergeKernels;
using tris::detail::kScalarKernel;
using tris::detail::MergeFunction;
using tris::detail::MergeKernel;
using tris::detail::mergeRuns;
using tris::detail::preferredKernel;
using tris::detail::ProcessorFeatures;
using tris::detail::readCpuidReport;
using tris::detail::runsHere;

// A processor and its system as CPUID and XGETBV would report them, and the kernel that long
// merges must take there where the vector kernels are built, with the AVX-512 one and without.
struct ChoiceCase {
  const char* processor;
  CpuidReport report;
  std::string_view kernel;
  std::string_view withoutAvx512Kernel;
};

// The kernel that long merges must take on the case's processor in this build.
std::string_view expectedInThisBuild(const ChoiceCase& choice) {
  if (!kVectorKernelsBuilt) {
    return "scalar";
  }
  return kAvx512KernelBuilt ? choice.kernel : choice.withoutAvx512Kernel;
}

constexpr std::uint32_t kOsxsave = 1U << 27;  // leaf 1, ECX
constexpr std::uint32_t kAvx2 = 1U << 5;      // leaf 7, EBX
constexpr std::uint32_t kAvx512f = 1U << 16;  // leaf 7, EBX
constexpr std::uint64_t kYmmSaved = 0x7;      // XCR0: x87, SSE and AVX state
constexpr std::uint64_t kZmmSaved = 0xe7;     // and the mask, ZMM_Hi256 and Hi16_ZMM state

const ChoiceCase kChoiceCases[] = {
    {"nothing", {}, "scalar", "scalar"},
    {"neither AVX2 nor AVX-512, every state saved", {kOsxsave, 0, kZmmSaved}, "scalar", "scalar"},
    {"AVX2", {kOsxsave, kAvx2, kYmmSaved}, "avx2", "avx2"},
    {"AVX2, every state saved", {kOsxsave, kAvx2, kZmmSaved}, "avx2", "avx2"},
    {"AVX2, its YMM state not saved", {kOsxsave, kAvx2, 0x3}, "scalar", "scalar"},
    {"AVX2, XGETBV not enabled by the system", {0, kAvx2, kZmmSaved}, "scalar", "scalar"},
    {"AVX-512F and AVX2", {kOsxsave, kAvx2 | kAvx512f, kZmmSaved}, "avx512", "avx2"},
    {"AVX-512F and AVX2, the ZMM state not saved", {kOsxsave, kAvx2 | kAvx512f, kYmmSaved}, "avx2", "avx2"},
    {"AVX-512F and AVX2, the Hi16_ZMM state not saved", {kOsxsave, kAvx2 | kAvx512f, 0x67}, "avx2", "avx2"},
    {"AVX-512F and AVX2, the mask state not saved", {kOsxsave, kAvx2 | kAvx512f, 0xc7}, "avx2", "avx2"},
    {"AVX-512F and AVX2, the ZMM_Hi256 state not saved", {kOsxsave, kAvx2 | kAvx512f, 0xa7}, "avx2", "avx2"},
    {"AVX-512F and AVX2, the ZMM state but not the YMM state saved",
     {kOsxsave, kAvx2 | kAvx512f, 0xe3},
     "scalar",
     "scalar"},
    {"AVX-512F and AVX2, XGETBV not enabled by the system",
     {0, kAvx2 | kAvx512f, kZmmSaved},
     "scalar",
     "scalar"},
    {"AVX-512F without AVX2", {kOsxsave, kAvx512f, kZmmSaved}, "avx512", "scalar"},
    {"AVX-512F without AVX2, the ZMM state not saved", {kOsxsave, kAvx512f, kYmmSaved}, "scalar", "scalar"},
};

// The library's choice for every kind of processor, on every machine: a row of its table out of
// place or missing, or a kernel that asks for the wrong feature, shows here whatever this
// processor offers.
TEST(KernelChoice, LongMergesTakeTheKernelThatEachProcessorPrefers) {
  for (const ChoiceCase& choice : kChoiceCases) {
    EXPECT_EQ(preferredKernel(featuresOf(choice.report)).name, expectedInThisBuild(choice))
        << choice.processor;
  }
}

// The table holds no kernel that no kind of processor above takes for its long merges. The rows
// themselves hold the table's order and every kernel that this build must have.
TEST(KernelChoice, TheTableHoldsTheKernelsOfThisBuild) {
  for (const MergeKernel& kernel : kMergeKernels) {
    const bool someRowTakesIt =
        std::any_of(std::begin(kChoiceCases), std::end(kChoiceCases),
                    [&](const ChoiceCase& choice) { return expectedInThisBuild(choice) == kernel.name; });
    EXPECT_TRUE(someRowTakesIt) << "the " << kernel.name << " kernel";
  }
}

// Returns the kernel of the library's table that long merges should take on this processor.
const MergeKernel& expectedKernelHere() {
  const std::string_view name = expectedLongMergeKernel(featuresByTheCompiler());
  const auto found = std::find_if(kMergeKernels.begin(), kMergeKernels.end(),
                                  [&](const MergeKernel& kernel) { return kernel.name == name; });
  if (found == kMergeKernels.end()) {
    ADD_FAILURE() << "the table has no " << name << " kernel";
    return kScalarKernel;
  }
  return *found;
}

// Returns what the compiler's run-time library reads of AVX2 and AVX-512, or why it could not be asked.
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
            << expectedLongMergeKernel(expected) << " kernel\n";
  const ProcessorFeatures read = featuresOf(readCpuidReport());
  EXPECT_EQ(read.avx2, expected.avx2);
  EXPECT_EQ(read.avx512f, expected.avx512f);
  EXPECT_EQ(kernelFor(kLongMergeFrom).name, expectedLongMergeKernel(expected));
}

// The kernel each merge of the sort takes, as the kernel that actually merged: the scalar one
// for the short merges, the best that runs here for the others, and the scalar one for all where
// no vector kernel runs.
TEST(KernelChoice, LongMergesTakeTheBestKernelThatRunsHereAndShortOnesTheScalarOne) {
  const MergeKernel& longMerges = expectedKernelHere();
  const std::pair<std::size_t, const MergeKernel*> cases[] = {
      {0, &kScalarKernel},           {2, &kScalarKernel}, {kLongMergeFrom - 1, &kScalarKernel},
      {kLongMergeFrom, &longMerges}, {18, &longMerges},   {5000, &longMerges}};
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
  const MergeKernel& longMerges = expectedKernelHere();
  std::mt19937_64 random(11);
  for (const std::size_t n : {kLongMergeFrom - 1, std::size_t{300}, std::size_t{5000}}) {
    const MergeKernel& expected = n < kLongMergeFrom ? kScalarKernel : longMerges;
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

}  // namespace
