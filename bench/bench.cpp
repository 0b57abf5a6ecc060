// The sorts and the display beside standard references, with growth fits; then the speed
// figures (see ratios.h). The sorts' trace goes to /dev/null; the report goes to the standard
// output the program was started with.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <tris/tris.h>
#include <tris/utils.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "inputs.h"
#include "kernel_table.h"
#include "options.h"
#include "ratios.h"
#include "references.h"

namespace {

using SortFunction = void (*)(std::int64_t*, std::size_t);
using DisplayFunction = void (*)(const std::int64_t*, std::int32_t);

// The elements that a sort's benchmark takes its inputs from, at each size: a branch predictor
// that met the same input again and again would learn its sort by heart, and the figure would
// be that of an input known in advance.
constexpr std::size_t kSortInputElements = std::size_t{1} << 17;

// Each iteration sorts a fresh copy of the next of several unsorted inputs, taken in turn, with
// at least kSortInputElements elements in all; the copy is timed too, the same for every sort.
void sortBenchmark(benchmark::State& state, SortFunction sort, Shape shape) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::size_t count = std::max<std::size_t>(2, (kSortInputElements + n - 1) / n);
  std::vector<std::vector<std::int64_t>> inputs;
  inputs.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    inputs.push_back(makeInput(shape, n, 1000 + k));
  }
  std::vector<std::int64_t> work(n);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::vector<std::int64_t>& input = inputs[next];
    std::copy(input.begin(), input.end(), work.begin());
    sort(work.data(), n);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
    next = next + 1 == count ? 0 : next + 1;
  }
  std::cout.flush();
  state.SetComplexityN(state.range(0));
}

void displayBenchmark(benchmark::State& state, DisplayFunction display) {
  const std::vector<std::int64_t> values = makeInput(Shape::Random, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    display(values.data(), static_cast<std::int32_t>(values.size()));
    std::cout.flush();
    std::fflush(stdout);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The shapes measured: the common cases, and many equal keys.
constexpr Shape kMeasuredShapes[] = {Shape::Random, Shape::Ascending, Shape::Descending, Shape::FewDistinct};

void registerSort(const char* name, SortFunction sort, std::int64_t largest, benchmark::BigO growth) {
  for (const Shape shape : kMeasuredShapes) {
    const std::string family = std::string(name) + "/" + std::string(shapeName(shape));
    benchmark::RegisterBenchmark(family.c_str(), sortBenchmark, sort, shape)
        ->RangeMultiplier(4)
        ->Range(8, largest)
        ->Complexity(growth);
  }
}

// One merge kernel on two sorted random runs of half the length each. The runs are only read, so
// they serve every iteration; pairs of them, 2^15 elements in all, are taken in turn, so that the
// branch predictor cannot learn a merge by heart. 2^15 elements (256 KiB) stay in a core's
// second-level cache, as the sort's blocks, just filled, mostly do.
void kernelBenchmark(benchmark::State& state, tris::detail::MergeFunction merge) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::size_t kPairs = std::max<std::size_t>(4, (std::size_t{1} << 15) / n);
  std::vector<std::vector<std::int64_t>> runs;
  for (std::size_t k = 0; k < 2 * kPairs; ++k) {
    runs.push_back(sortedCopy(makeInput(Shape::Random, k % 2 == 0 ? n / 2 : n - n / 2, 100 + k)));
  }
  std::vector<std::int64_t> out(n);
  std::size_t pair = 0;
  for (auto _ : state) {
    const std::vector<std::int64_t>& left = runs[2 * pair];
    const std::vector<std::int64_t>& right = runs[2 * pair + 1];
    merge(left.data(), left.size(), right.data(), right.size(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
    pair = (pair + 1) % kPairs;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every kernel of the table that runs here, as merge_<name>.
void registerKernels() {
  for (const tris::detail::MergeKernel& kernel : tris::detail::kMergeKernels) {
    if (tris::detail::runsHere(kernel)) {
      const std::string name = "merge_" + std::string(kernel.name);
      benchmark::RegisterBenchmark(name.c_str(), kernelBenchmark, kernel.merge)
          ->RangeMultiplier(4)
          ->Range(32, 1 << 20);
    }
  }
}

void registerBenchmarks() {
  constexpr std::int64_t kInsertionLargest = std::int64_t{1} << 14;
  constexpr std::int64_t kLargest = std::int64_t{1} << 20;
  registerSort("triInsertion", triInsertion, kInsertionLargest, benchmark::oNSquared);
  registerSort("triFusion", triFusion, kLargest, benchmark::oNLogN);
  registerSort("std::sort", stdSort, kLargest, benchmark::oNLogN);
  registerSort("std::stable_sort", stdStableSort, kLargest, benchmark::oNLogN);
  benchmark::RegisterBenchmark("affichertab", displayBenchmark, static_cast<DisplayFunction>(affichertab))
      ->Range(1 << 10, 1 << 16);
  benchmark::RegisterBenchmark("printf_per_element", displayBenchmark, printfDisplay)
      ->Range(1 << 10, 1 << 16);
  registerKernels();
}

// An output stream buffer over a C stream, for the report.
class FileBuffer : public std::streambuf {
 public:
  explicit FileBuffer(std::FILE* file) : file_(file) {}
  FileBuffer(const FileBuffer&) = delete;
  FileBuffer& operator=(const FileBuffer&) = delete;
  ~FileBuffer() override { std::fclose(file_); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

// Sends standard output to /dev/null and returns a C stream on where it led before.
std::FILE* divertStandardOutput() {
  std::cout.flush();
  std::fflush(stdout);
  const int original = dup(STDOUT_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  std::FILE* report = original < 0 ? nullptr : fdopen(original, "w");
  // Line by line, so that each line reaches a pipe or a file as it is written.
  if (report == nullptr || setvbuf(report, nullptr, _IOLBF, BUFSIZ) != 0 || devNull < 0 ||
      dup2(devNull, STDOUT_FILENO) < 0) {
    std::perror("tris-bench: cannot send standard output to /dev/null");
    std::exit(1);
  }
  close(devNull);
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<Options> parsed = takeOwnOptions(argc, argv, error);
  if (!parsed) {
    std::cerr << "tris-bench: " << error << " (see --help)\n";
    return 2;
  }
  const Options& options = *parsed;
  if (options.help) {
    printOwnUsage(std::cout);
  }
  registerBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  FileBuffer reportBuffer(divertStandardOutput());
  std::ostream report(&reportBuffer);
  bool ok = true;
  if (options.benchmarks) {
    benchmark::ConsoleReporter console(benchmark::ConsoleReporter::OO_Tabular);
    console.SetOutputStream(&report);
    console.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&console);
  }
  if (options.ratios) {
    ok = printRatios(report, options.rounds, TRIS_DEMO_PATH);
  }
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
