// Fixed workloads of the sorts, the display and the merge kernels, one per run, for counting
// the instructions that each executes (bench/instructions runs this program under callgrind).
//
//   tris-workloads --list              prints the name of every workload that this processor runs
//   tris-workloads --with-work NAME    prepares the input of that workload, runs it once in
//                                      runCounted, and checks its result (NAME alone does the same)
//   tris-workloads --skip-work NAME    prepares the input alone
//
// A count of runCounted alone is the workload's own work: the input is made before it and checked
// after it. The run without the work makes the same comparison, of the expected result with a
// copy of it, so that the two runs differ by the workload alone, and the difference of their
// counts is the workload's too, for the figures that callgrind cannot count for one function
// alone.

#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inputs.h"
#include "kernel_table.h"
#include "merge_bounds.h"
#include "text_block_writer.h"
#include "text_trace.h"

#if TRIS_COUNTS_EMULATED_AVX512
#include "emulated_avx512.h"
#endif

namespace {

// Keeps a function out of line, so that its calls stand apart in callgrind's profile.
#if defined(__GNUC__) || defined(__clang__)
#define TRIS_NEVER_INLINE [[gnu::noinline]]
#else
#define TRIS_NEVER_INLINE
#endif

// A stream buffer that takes every byte and keeps none: the trace and the display are formatted
// and handed over in full, as to a file, without the cost of a real write.
class DiscardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char* /*text*/, std::streamsize count) override { return count; }
};

// A workload's input, made before the count starts, and its work, which alone is counted.
struct Prepared {
  std::function<void()> work;
  std::function<bool()> isRight;  // whether the work gave the expected result
  // The same comparison as isRight's, of the expected result with a copy of it, which comes out
  // true. A run without the work makes it in place of isRight, so that the check's branches
  // cancel out of the difference of the two runs.
  std::function<bool()> checkAlike;
};

struct Workload {
  std::string name;
  std::function<Prepared(std::ostream& discard)> prepare;
};

constexpr std::size_t kSortLength = 100'000;

// How many elements differ between two arrays of the same length, or between the arrays of two
// arrays of arrays, by a loop without an early exit nor a call of memcmp, whose paths depend on
// where the arrays lie: the comparison then takes the same branches in the run with the work and
// in the one without.
std::size_t mismatches(std::int64_t a, std::int64_t b) { return static_cast<std::size_t>(a != b); }

template <typename Range>
std::size_t mismatches(const Range& a, const Range& b) {
  std::size_t count = a.size() == b.size() ? 0 : 1;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    count += mismatches(a[i], b[i]);
  }
  return count;
}

// Whether two results are the same. Both runs call this one function out of line, so that its
// branches lie at the same addresses in each, and cancel out of their difference.
template <typename Result>
TRIS_NEVER_INLINE bool sameResult(const Result& a, const Result& b) {
  return mismatches(a, b) == 0;
}

// The work, checked by comparing what it leaves in `result` with `expected`.
template <typename Result>
Prepared checkedAgainst(std::function<void()> work, std::shared_ptr<const Result> result, Result expected) {
  auto wanted = std::make_shared<const Result>(std::move(expected));
  auto twin = std::make_shared<const Result>(*wanted);
  return {std::move(work), [result, wanted] { return sameResult(*result, *wanted); },
          [wanted, twin] { return sameResult(*wanted, *twin); }};
}

// A sort of `input` in place by `sort`, checked against std::sort's result.
template <typename Sort>
Prepared sortOf(std::vector<std::int64_t> input, Sort sort) {
  auto values = std::make_shared<std::vector<std::int64_t>>(std::move(input));
  std::vector<std::int64_t> expected = sortedCopy(*values);
  return checkedAgainst<std::vector<std::int64_t>>([values, sort] { sort(values->data(), values->size()); },
                                                   values, std::move(expected));
}

// What the demo does with its sample, to a stream that discards.
Prepared demoPath(std::ostream& discard) {
  using Sample = std::array<std::int64_t, 5>;
  auto sample = std::make_shared<Sample>(Sample{3, 2, 5, 1, 4});
  Prepared prepared = checkedAgainst<Sample>(
      [sample, &discard] {
        affichertab(sample->data(), static_cast<std::int32_t>(sample->size()), discard);
        discard.put('\n');
        triInsertion(sample->data(), sample->size());
        affichertab(sample->data(), static_cast<std::int32_t>(sample->size()), discard);
      },
      sample, Sample{1, 2, 3, 4, 5});
  // The stream must also have taken every character. Both runs ask it, so that the question's
  // branches cancel too.
  const auto andStreamGood = [&discard](std::function<bool()> check) {
    return [check = std::move(check), &discard] { return check() && discard.good(); };
  };
  prepared.isRight = andStreamGood(std::move(prepared.isRight));
  prepared.checkAlike = andStreamGood(std::move(prepared.checkAlike));
  return prepared;
}

// An allocator that starts every block on a page of its own. The kernels copy a run's last
// elements with memmove, whose paths depend on where in a page the run lies: runs that all begin
// a page are merged alike whatever the heap did before the workload.
template <typename T>
struct PageAligned {
  using value_type = T;
  static constexpr std::align_val_t kPage{4096};

  PageAligned() = default;
  template <typename U>
  explicit PageAligned(const PageAligned<U>& /*other*/) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kPage)); }
  void deallocate(T* block, std::size_t /*n*/) noexcept { ::operator delete(block, kPage); }

  friend bool operator==(const PageAligned& /*a*/, const PageAligned& /*b*/) noexcept { return true; }
};

// Merges of two sorted random runs of n1 and n2 elements by one kernel: as many different pairs
// as make about 2^16 elements in all, each merged once, so that the count is not that of one
// lucky pair.
Prepared kernelMerges(tris::detail::MergeFunction merge, std::size_t n1, std::size_t n2) {
  using Run = std::vector<std::int64_t, PageAligned<std::int64_t>>;
  using Runs = std::vector<Run>;
  const std::size_t pairs = std::max<std::size_t>(4, (std::size_t{1} << 16) / (n1 + n2));
  const auto toRun = [](const std::vector<std::int64_t>& values) {
    return Run(values.begin(), values.end());
  };
  auto left = std::make_shared<Runs>();
  auto right = std::make_shared<Runs>();
  auto out = std::make_shared<Runs>(pairs, Run(n1 + n2));
  Runs expected;
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::vector<std::int64_t> leftRun = sortedCopy(makeInput(Shape::Random, n1, 100 + 2 * k));
    const std::vector<std::int64_t> rightRun = sortedCopy(makeInput(Shape::Random, n2, 101 + 2 * k));
    std::vector<std::int64_t> both(leftRun);
    both.insert(both.end(), rightRun.begin(), rightRun.end());
    left->push_back(toRun(leftRun));
    right->push_back(toRun(rightRun));
    expected.push_back(toRun(sortedCopy(both)));
  }
  return checkedAgainst<Runs>(
      [left, right, out, merge] {
        for (std::size_t k = 0; k < out->size(); ++k) {
          merge((*left)[k].data(), (*left)[k].size(), (*right)[k].data(), (*right)[k].size(),
                (*out)[k].data());
        }
      },
      out, std::move(expected));
}

using RunLengths = std::array<std::size_t, 2>;

// The merges that each kernel is counted on, derived from the bounds at which a kernel changes
// its way of merging, so that a bound that moves takes its workloads along: the networks' run
// capacities; each bound of a merge's length in all just below it, at it and just above it, with
// balanced runs; the shortest merges that take steps; long merges with one short run, at the
// bounds of four chains; and merges of fixed lengths.
std::vector<RunLengths> kernelMergeSizes() {
  using tris::detail::kFourChainsFrom;
  using tris::detail::kFourWideChainsFrom;
  using tris::detail::kFrontsOnlyFrom;
  using tris::detail::kShortRange;
  using tris::detail::kSplitFrom;
  std::vector<RunLengths> sizes;
  const auto add = [&sizes](std::size_t n1, std::size_t n2) {
    if (std::find(sizes.begin(), sizes.end(), RunLengths{n1, n2}) == sizes.end()) {
      sizes.push_back({n1, n2});
    }
  };
  for (const std::size_t capacity : {kShortRange, 2 * kShortRange}) {
    add(capacity, capacity);
    add(capacity, capacity + 1);
  }
  for (const std::size_t bound : {kSplitFrom, kFourChainsFrom, kFourWideChainsFrom}) {
    for (const std::size_t total : {bound - 1, bound, bound + 1}) {
      add(total / 2, total - total / 2);
    }
  }
  add(kFrontsOnlyFrom / 2, kFrontsOnlyFrom / 2);  // once: each count of it is long
  // A run one past the networks' reach beside a run of it, and beside one of sixteen elements,
  // one step of sixteen lanes, and of fifteen, which leaves such steps to the scalar code.
  add(2 * kShortRange + 1, 2 * kShortRange + 1);
  add(2 * kShortRange + 1, 16);
  add(2 * kShortRange + 1, 15);
  // Long merges with one short run, whose share on each side of the split is a step and a half,
  // so that four chains run, or half a step, which leaves the merge to two chains: at the bound
  // of four chains of steps of four lanes, and of sixteen.
  for (const auto& [bound, stepLanes] :
       {std::pair{kFourChainsFrom, std::size_t{4}}, std::pair{kFourWideChainsFrom, std::size_t{16}}}) {
    add(bound, 2 * (stepLanes + stepLanes / 2));
    add(bound, 2 * (stepLanes / 2));
  }
  add(2 * kFourWideChainsFrom, 100);
  // Fixed lengths, which stay where a bound moves: short and long merges, and one between each
  // bound of four chains and twice it, where a bound that moves up shows.
  add(20, 20);
  add(96, 96);
  add(512, 512);
  add(768, 768);
  add(kFourWideChainsFrom, kFourWideChainsFrom);
  return sizes;
}

// The merges that go through the sort's own choice of kernel (mergeRuns): around the bound from
// which the best kernel that runs here takes them, the shortest balanced merge that takes steps,
// and at the forms' bounds.
std::vector<RunLengths> chosenMergeSizes() {
  using tris::detail::kFourChainsFrom;
  using tris::detail::kFourWideChainsFrom;
  using tris::detail::kLongMergeFrom;
  using tris::detail::kShortRange;
  std::vector<RunLengths> sizes;
  for (const std::size_t total : {kLongMergeFrom - 1, kLongMergeFrom, kLongMergeFrom + 1,
                                  2 * (2 * kShortRange + 1), kFourChainsFrom, kFourWideChainsFrom}) {
    sizes.push_back({total / 2, total - total / 2});
  }
  return sizes;
}

// The lengths of sorts whose short ranges take each length that a short range split off a
// longer one can have, from kShortRange / 2 to kShortRange: a sort of L * 2^k elements splits
// into ranges of L alone, and one of (kShortRange + 1) * 2^k into ranges of kShortRange / 2 and
// one more.
std::vector<std::size_t> shortRangeSortLengths() {
  using tris::detail::kShortRange;
  constexpr std::size_t kRangesPerSort = std::size_t{1} << 10;
  std::vector<std::size_t> lengths;
  for (std::size_t range = kShortRange / 2 + 1; range <= kShortRange + 1; ++range) {
    lengths.push_back(range * kRangesPerSort);
  }
  return lengths;
}

// The lengths of the sorts whose trace just fits one block of kBlockSize bytes and just does not:
// the first hands its trace over once, at the end, the second once more in the middle.
std::vector<std::size_t> blockSortLengths() {
  using tris::detail::kBlockSize;
  const auto traceBytes = [](std::size_t n) {
    using namespace tris::detail;
    return (2 * n - 1) * kRangeDoneLine.size() +
           (n - 1) * (kBlocksObtainedLine.size() + kRunsCopiedLine.size()) + kSortDoneLine.size();
  };
  std::size_t n = 1;
  while (traceBytes(n + 1) <= kBlockSize) {
    ++n;
  }
  return {n, n + 1};
}

// A kernel that the workloads count: each of the table's that runs here, and the AVX-512 lanes
// on SIMDe, since valgrind runs no AVX-512.
struct CountedKernel {
  std::string name;
  tris::detail::MergeFunction merge;
};

std::vector<CountedKernel> countedKernels() {
  std::vector<CountedKernel> kernels;
  for (const tris::detail::MergeKernel& kernel : tris::detail::kMergeKernels) {
    if (tris::detail::runsHere(kernel)) {
      kernels.push_back({std::string(kernel.name), kernel.merge});
    }
  }
#if TRIS_COUNTS_EMULATED_AVX512
  kernels.push_back({"avx512_on_simde", mergeEmulatedAvx512});
#endif
  return kernels;
}

std::string runsName(const RunLengths& runs) {
  return std::to_string(runs[0]) + "+" + std::to_string(runs[1]);
}

std::vector<Workload> workloadsHere() {
  // The sort's long merges go to the kernel that this processor prefers: its name is part of
  // each workload's that goes through the sort's choice, since the counts differ from one kernel
  // to another. It is asked of the table's preference, not of the choice, which is counted.
  const std::string longMerges(tris::detail::preferredKernel(tris::detail::thisProcessor()).name);
  std::vector<Workload> workloads;
  const auto addSort = [&](Shape shape, std::size_t n) {
    workloads.push_back(
        {"triFusion/" + std::string(shapeName(shape)) + "/" + std::to_string(n) + "/" + longMerges,
         [shape, n](std::ostream& discard) {
           return sortOf(makeInput(shape, n),
                         [&discard](std::int64_t* A, std::size_t size) { triFusion(A, size, discard); });
         }});
  };
  for (const Shape shape : {Shape::Random, Shape::Ascending, Shape::AllEqual}) {
    addSort(shape, kSortLength);
  }
  for (const std::size_t n : shortRangeSortLengths()) {
    addSort(Shape::Random, n);
  }
  for (const std::size_t n : blockSortLengths()) {
    addSort(Shape::Random, n);
  }
  workloads.push_back({"triInsertion/random/1000",
                       [](std::ostream&) { return sortOf(makeInput(Shape::Random, 1000), triInsertion); }});
  workloads.push_back({"demo", demoPath});
  for (const RunLengths& runs : chosenMergeSizes()) {
    workloads.push_back({"mergeRuns/" + runsName(runs) + "/" + longMerges, [runs](std::ostream&) {
                           return kernelMerges(
                               [](const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                                  std::size_t n2,
                                  std::int64_t* out) { tris::detail::mergeRuns(left, n1, right, n2, out); },
                               runs[0], runs[1]);
                         }});
  }
  for (const CountedKernel& kernel : countedKernels()) {
    for (const RunLengths& runs : kernelMergeSizes()) {
      workloads.push_back(
          {"merge/" + kernel.name + "/" + runsName(runs),
           [merge = kernel.merge, runs](std::ostream&) { return kernelMerges(merge, runs[0], runs[1]); }});
    }
  }
  return workloads;
}

// The one function that the count covers.
TRIS_NEVER_INLINE void runCounted(const std::function<void()>& work) { work(); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Workload> workloads = workloadsHere();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--list") {
    for (const Workload& workload : workloads) {
      std::cout << workload.name << '\n';
    }
    return 0;
  }
  const bool runsWork = arguments.size() == 1 || (arguments.size() == 2 && arguments[0] == "--with-work");
  const bool known = runsWork || (arguments.size() == 2 && arguments[0] == "--skip-work");
  const std::string_view asked = known ? arguments.back() : "";
  const auto found = std::find_if(workloads.begin(), workloads.end(),
                                  [asked](const Workload& workload) { return workload.name == asked; });
  if (found == workloads.end()) {
    std::cerr
        << "usage: tris-workloads --list | tris-workloads [--with-work | --skip-work] NAME (a name that "
           "--list prints)\n";
    return 2;
  }
  DiscardingBuffer discarding;
  std::ostream discard(&discarding);
  const Prepared prepared = found->prepare(discard);
  if (runsWork) {
    runCounted(prepared.work);
  }
  if (!runsWork && !prepared.checkAlike()) {
    std::cerr << "tris-workloads: " << found->name << "'s expected result differs from its copy\n";
    return 1;
  }
  if (runsWork && !prepared.isRight()) {
    std::cerr << "tris-workloads: " << found->name << " gave a wrong result\n";
    return 1;
  }
  return 0;
}
