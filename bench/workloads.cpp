// Fixed workloads of the sorts, the display and the merge kernels, one per run, for counting
// the instructions that each executes (bench/instructions runs this program under callgrind).
//
//   tris-workloads --list              prints the name of every workload that this processor runs
//   tris-workloads NAME                prepares the input of that workload, runs it once in
//                                      runCounted, and checks its result
//   tris-workloads --with-work NAME    prepares the input and runs the workload, unchecked
//   tris-workloads --skip-work NAME    prepares the input alone
//
// A count of runCounted alone is the workload's own work: the input is made before it and checked
// after it. The last two forms do the same work but for the workload, so that the difference of
// their counts is the workload's too, for the figures that callgrind cannot count for one
// function alone.

#include <tris/tris.h>
#include <tris/utils.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inputs.h"
#include "kernel_table.h"

namespace {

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
};

struct Workload {
  std::string name;
  std::function<Prepared(std::ostream& discard)> prepare;
};

constexpr std::size_t kSortLength = 100'000;

// A sort of `input` in place by `sort`, checked against std::sort's result.
template <typename Sort>
Prepared sortOf(std::vector<std::int64_t> input, Sort sort) {
  auto values = std::make_shared<std::vector<std::int64_t>>(std::move(input));
  auto expected = std::make_shared<std::vector<std::int64_t>>(sortedCopy(*values));
  return {[values, sort] { sort(values->data(), values->size()); },
          [values, expected] { return *values == *expected; }};
}

// What the demo does with its sample, to a stream that discards.
Prepared demoPath(std::ostream& discard) {
  auto sample = std::make_shared<std::array<std::int64_t, 5>>(std::array<std::int64_t, 5>{3, 2, 5, 1, 4});
  return {[sample, &discard] {
            affichertab(sample->data(), static_cast<std::int32_t>(sample->size()), discard);
            discard.put('\n');
            triInsertion(sample->data(), sample->size());
            affichertab(sample->data(), static_cast<std::int32_t>(sample->size()), discard);
          },
          [sample, &discard] {
            return *sample == std::array<std::int64_t, 5>{1, 2, 3, 4, 5} && discard.good();
          }};
}

// Merges of two sorted random runs of n1 and n2 elements by one kernel: as many different pairs
// as make about 2^16 elements in all, each merged once, so that the count is not that of one
// lucky pair.
Prepared kernelMerges(tris::detail::MergeFunction merge, std::size_t n1, std::size_t n2) {
  const std::size_t pairs = std::max<std::size_t>(4, (std::size_t{1} << 16) / (n1 + n2));
  struct Runs {
    std::vector<std::vector<std::int64_t>> left, right, out, expected;
  };
  auto runs = std::make_shared<Runs>();
  for (std::size_t k = 0; k < pairs; ++k) {
    runs->left.push_back(sortedCopy(makeInput(Shape::Random, n1, 100 + 2 * k)));
    runs->right.push_back(sortedCopy(makeInput(Shape::Random, n2, 101 + 2 * k)));
    runs->out.emplace_back(n1 + n2);
    std::vector<std::int64_t> both(runs->left.back());
    both.insert(both.end(), runs->right.back().begin(), runs->right.back().end());
    runs->expected.push_back(sortedCopy(both));
  }
  return {[runs, merge] {
            for (std::size_t k = 0; k < runs->out.size(); ++k) {
              merge(runs->left[k].data(), runs->left[k].size(), runs->right[k].data(), runs->right[k].size(),
                    runs->out[k].data());
            }
          },
          [runs] { return runs->out == runs->expected; }};
}

// The merge sizes that the kernels are counted on: around the scalar kernel's split, the vector
// kernels' networks, their merge from both ends and their merge in three parts.
constexpr std::array<std::array<std::size_t, 2>, 6> kMergeSizes = {
    {{20, 20}, {32, 32}, {48, 48}, {512, 512}, {1024, 1024}, {2048, 2048}}};

std::vector<Workload> workloadsHere() {
  // The sort's long merges go to the kernel that this processor prefers: its name is part of
  // each sort workload's, since the counts differ from one kernel to another.
  const std::string longMerges(tris::detail::kernelFor(tris::detail::kLongMergeFrom).name);
  std::vector<Workload> workloads;
  for (const Shape shape : {Shape::Random, Shape::Ascending, Shape::AllEqual}) {
    workloads.push_back(
        {"triFusion/" + std::string(shapeName(shape)) + "/" + std::to_string(kSortLength) + "/" + longMerges,
         [shape](std::ostream& discard) {
           return sortOf(makeInput(shape, kSortLength),
                         [&discard](std::int64_t* A, std::size_t n) { triFusion(A, n, discard); });
         }});
  }
  workloads.push_back({"triInsertion/random/1000",
                       [](std::ostream&) { return sortOf(makeInput(Shape::Random, 1000), triInsertion); }});
  workloads.push_back({"demo", demoPath});
  for (const tris::detail::MergeKernel& kernel : tris::detail::kMergeKernels) {
    if (!tris::detail::runsHere(kernel)) {
      continue;
    }
    for (const auto& [n1, n2] : kMergeSizes) {
      workloads.push_back(
          {"merge/" + std::string(kernel.name) + "/" + std::to_string(n1) + "+" + std::to_string(n2),
           [merge = kernel.merge, n1 = n1, n2 = n2](std::ostream&) { return kernelMerges(merge, n1, n2); }});
    }
  }
  return workloads;
}

// Keeps a function out of line, so that callgrind's --toggle-collect can name it.
#if defined(__GNUC__) || defined(__clang__)
#define TRIS_NEVER_INLINE [[gnu::noinline]]
#else
#define TRIS_NEVER_INLINE
#endif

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
  const bool checked = arguments.size() == 1;
  const bool runsWork = checked || (arguments.size() == 2 && arguments[0] == "--with-work");
  const bool known = checked || runsWork || (arguments.size() == 2 && arguments[0] == "--skip-work");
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
  if (checked && !prepared.isRight()) {
    std::cerr << "tris-workloads: " << found->name << " gave a wrong result\n";
    return 1;
  }
  return 0;
}
