#include "ratios.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <tris/tris.h>
#include <tris/utils.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "inputs.h"
#include "kernel_table.h"
#include "merge_model.h"
#include "references.h"
#include "text_block_writer.h"

namespace {

using Clock = std::chrono::steady_clock;
// A sort of an array and its length; a plain function, so that an overloaded name picks its form.
using SortFunction = void (*)(std::int64_t*, std::size_t);

// One contender of a figure: only run() is timed, or, where ownSeconds is given, the part of
// run() that it reports. run() and verify() return false when the run failed or gave a wrong
// result.
struct Contender {
  std::function<void()> prepare;
  std::function<bool()> run;
  std::function<bool()> verify = [] { return true; };
  std::function<double()> ownSeconds = {};
};

// A figure: our contender's best time over its reference's. Where a floor is given, it is timed
// in the same rounds, all in turn, and the figure comes with two more: the floor over the
// reference, and our own work, our time less the floor's, over the reference. The method's floor
// adds two more of the same kind.
struct Figure {
  const char* name;
  Contender ours;
  Contender reference;
  std::optional<Contender> floor = std::nullopt;
  std::optional<Contender> methodFloor = std::nullopt;
};

// A floor's best time over the rounds, and our time less the floor's: the median over the rounds
// of the two timed one right after the other, so that the difference cancels what the machine's
// state does to both; the median keeps a round that one of them lost to something else from
// deciding it.
struct FloorTimes {
  double best = std::numeric_limits<double>::infinity();
  double beyond = 0;
};

// Each contender's best time over the rounds, and what lies beyond each floor.
struct BestTimes {
  double ours = std::numeric_limits<double>::infinity();
  double reference = std::numeric_limits<double>::infinity();
  FloorTimes floor;
  FloorTimes methodFloor;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double secondsOf(const Contender& contender, bool& ok) {
  contender.prepare();
  const Clock::time_point start = Clock::now();
  const bool ran = contender.run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ok = ran && contender.verify() && ok;
  return contender.ownSeconds ? contender.ownSeconds() : seconds;
}

// Times a floor right after our contender's run in one round, and keeps what lies beyond it.
void timeFloor(const std::optional<Contender>& floor, double ours, FloorTimes& times,
               std::vector<double>& beyond, bool& ok) {
  if (floor) {
    const double seconds = secondsOf(*floor, ok);
    times.best = std::min(times.best, seconds);
    beyond.push_back(ours - seconds);
  }
}

// Best of the rounds for each contender, all taking turns so that they see the same machine.
BestTimes bestTimesOf(const Figure& figure, int rounds, bool& ok) {
  BestTimes best;
  std::vector<double> ownWork;
  std::vector<double> merging;
  for (int round = 0; round < rounds; ++round) {
    const double ours = secondsOf(figure.ours, ok);
    best.ours = std::min(best.ours, ours);
    timeFloor(figure.floor, ours, best.floor, ownWork, ok);
    timeFloor(figure.methodFloor, ours, best.methodFloor, merging, ok);
    best.reference = std::min(best.reference, secondsOf(figure.reference, ok));
  }
  if (!ownWork.empty()) {
    best.floor.beyond = median(ownWork);
  }
  if (!merging.empty()) {
    best.methodFloor.beyond = median(merging);
  }
  return best;
}

bool flushed() {
  std::cout.flush();
  return std::fflush(stdout) == 0;
}

// Runs the program `runs` times with standard input and output on /dev/null; false if any run
// could not start or did not exit with status 0.
bool runProgram(const char* path, int runs) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = path;
  char* argv[] = {program.data(), nullptr};
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run) {
    pid_t pid = 0;
    int status = 0;
    ok = posix_spawn(&pid, path, &actions, nullptr, argv, environ) == 0 && waitpid(pid, &status, 0) == pid &&
         WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

// Sorting contenders share one input and one work array, copied afresh before every timed run.
struct SortBench {
  std::vector<std::int64_t> input;
  std::vector<std::int64_t> work;

  explicit SortBench(std::vector<std::int64_t> values) : input(std::move(values)), work(input.size()) {}

  Contender contender(SortFunction sort) {
    return {[this] { std::copy(input.begin(), input.end(), work.begin()); },
            [this, sort] {
              sort(work.data(), work.size());
              return flushed();
            },
            [this] { return std::is_sorted(work.begin(), work.end()); }};
  }
};

// Many arrays of one length sorted one after another, so that the time is long enough to measure.
struct ShortArraysBench {
  std::size_t length;
  std::vector<std::int64_t> input;
  std::vector<std::int64_t> work;

  ShortArraysBench(std::size_t arrayLength, std::size_t arrays, std::uint64_t seed)
      : length(arrayLength), input(makeInput(Shape::Random, arrays * arrayLength, seed)), work(input) {}

  Contender contender(SortFunction sort) {
    return {[this] { std::copy(input.begin(), input.end(), work.begin()); },
            [this, sort] {
              for (std::size_t offset = 0; offset < work.size(); offset += length) {
                sort(work.data() + offset, length);
              }
              return flushed();
            },
            [this] {
              for (auto array = work.begin(); array != work.end();
                   array += static_cast<std::ptrdiff_t>(length)) {
                if (!std::is_sorted(array, array + static_cast<std::ptrdiff_t>(length))) {
                  return false;
                }
              }
              return true;
            }};
  }
};

// The merge sort's heap requests alone for `arrays` arrays of `length` elements, in its order
// and of its sizes, which sets the floor under its time: for an input without a method's floor
// (below), which would hold its whole trace.
Contender heapRequestsOf(std::size_t arrays, std::size_t length) {
  return {[] {},
          [arrays, merges = expectedMerges(length)] {
            for (std::size_t array = 0; array < arrays; ++array) {
              makeHeapRequests(merges);
            }
            return true;
          }};
}

// Which parts of the method's floor a run makes.
struct FloorParts {
  bool requests = true;
  bool copies = true;
  bool trace = true;
};

// The heap requests alone: the floor that the sort cannot go under.
constexpr FloorParts kRequestsAlone = {true, false, false};

// The merge sort's method without its merging, for `arrays` arrays of `length` elements: its
// heap requests, the copies of its runs and its trace, each made alone in the sort's order. The
// requests are those of the floor above; each merge's runs are then copied into two blocks made
// once; then the whole trace is gathered in blocks as the sort gathers it and handed to
// std::cout. What the sort takes beyond the three is its merging, with its recursion, its short
// ranges and the making of its trace's text.
class MethodFloor {
 public:
  MethodFloor(std::size_t arrays, std::size_t length)
      : arrays_(arrays),
        length_(length),
        merges_(expectedMerges(length)),
        trace_(expectedSortTrace(length)),
        work_(makeInput(Shape::Random, arrays * length + tris::detail::kShortRange, 11)),
        ag_(length + tris::detail::kShortRange),
        ad_(length + tris::detail::kShortRange) {}

  Contender contender(FloorParts parts = {}) {
    return {[] {},
            [this, parts] {
              for (std::size_t array = 0; array < arrays_; ++array) {
                runOne(work_.data() + array * length_, parts);
              }
              return flushed();
            }};
  }

 private:
  void runOne(const std::int64_t* A, FloorParts parts) {
    if (parts.requests) {
      makeHeapRequests(merges_);
    }
    for (std::size_t merge = 0; parts.copies && merge < merges_.size(); ++merge) {
      const MergeRuns& runs = merges_[merge];
      copyRun(A + runs.first, runs.left, ag_.data());
      copyRun(A + runs.first + runs.left, runs.right, ad_.data());
      benchmark::ClobberMemory();  // each merge's copies are made, as the sort's are read
    }
    if (parts.trace) {
      tris::detail::BlockWriter out(std::cout);
      out.write(trace_);
      out.flush();
    }
  }

  // Copies a run into its block. A short range's runs, whose lengths the sort knows at compile
  // time, are copied as kShortRange elements at once, in a few moves and with no call, as the
  // sort copies them; a call for each would cost more than the sort's copies do. The work array
  // and the blocks have the room.
  static void copyRun(const std::int64_t* run, std::size_t length, std::int64_t* block) {
    if (length <= tris::detail::kShortRange) {
      std::copy_n(run, tris::detail::kShortRange, block);
    } else {
      std::copy_n(run, length, block);
    }
  }

  std::size_t arrays_;
  std::size_t length_;
  std::vector<MergeRuns> merges_;
  std::string trace_;
  std::vector<std::int64_t> work_;
  std::vector<std::int64_t> ag_;
  std::vector<std::int64_t> ad_;
};

// The time that a clock reading takes, as the mean of many.
double secondsPerClockReading() {
  constexpr int kReadings = 100'000;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  for (int reading = 0; reading < kReadings; ++reading) {
    last = Clock::now();
  }
  return std::chrono::duration<double>(last - start).count() / kReadings;
}

// The merge sort's long merges alone: the sort's merges in its order, each one's runs copied into
// two blocks as the sort does, with only the merge kernel's calls for the long merges timed (the
// short ranges' merges go untimed through the scalar kernel). The clock's own cost is taken off
// each reading.
class LongMerges {
 public:
  explicit LongMerges(std::vector<std::int64_t> values)
      : input_(std::move(values)),
        merges_(expectedMerges(input_.size())),
        work_(input_.size()),
        ag_(input_.size()),
        ad_(input_.size()) {}

  Contender contender() {
    return {[this] {
              std::copy(input_.begin(), input_.end(), work_.begin());
              seconds_ = 0;
            },
            [this] {
              for (const MergeRuns& runs : merges_) {
                merge(runs);
              }
              return true;
            },
            [this] { return std::is_sorted(work_.begin(), work_.end()); }, [this] { return seconds_; }};
  }

 private:
  void merge(const MergeRuns& runs) {
    std::int64_t* const first = work_.data() + runs.first;
    std::copy_n(first, runs.left, ag_.data());
    std::copy_n(first + runs.left, runs.right, ad_.data());
    if (runs.left + runs.right < tris::detail::kLongMergeFrom) {
      tris::detail::kScalarKernel.merge(ag_.data(), runs.left, ad_.data(), runs.right, first);
      return;
    }
    const Clock::time_point start = Clock::now();
    tris::detail::mergeRuns(ag_.data(), runs.left, ad_.data(), runs.right, first);
    seconds_ += std::chrono::duration<double>(Clock::now() - start).count() - clockReading_;
  }

  std::vector<std::int64_t> input_;
  std::vector<MergeRuns> merges_;
  std::vector<std::int64_t> work_;
  std::vector<std::int64_t> ag_;
  std::vector<std::int64_t> ad_;
  double clockReading_ = secondsPerClockReading();
  double seconds_ = 0;
};

// The title of the part of the report that splits the merge sort's time by what it does.
constexpr std::string_view kTimeByLevelTitle = "Where the merge sort's time goes";

// The merges of one level of the merge sort's recursion: those of its ranges at one depth, which
// do not overlap, and which need only the merges of the level below.
struct MergeLevel {
  std::vector<MergeRuns> merges;
  std::size_t longest = 0;  // elements in all of its longest merge
};

// Adds the merges of sorting [first, first + length), at the given depth and below, to `levels`.
void addMergesByLevel(std::size_t first, std::size_t length, std::size_t depth,
                      std::vector<MergeLevel>& levels) {
  if (length < 2) {
    return;
  }
  const std::size_t left = tris::detail::leftHalfLength(length);
  addMergesByLevel(first, left, depth + 1, levels);
  addMergesByLevel(first + left, length - left, depth + 1, levels);
  if (levels.size() <= depth) {
    levels.resize(depth + 1);
  }
  levels[depth].merges.push_back({first, left, length - left});
  levels[depth].longest = std::max(levels[depth].longest, length);
}

// The merge sort's merges level by level, the deepest first, each level's long merges timed
// together: each merge's runs are first copied into two blocks as the sort copies them, untimed,
// and the short ranges' merges go untimed through the scalar kernel.
class LevelMerges {
 public:
  explicit LevelMerges(std::vector<std::int64_t> values)
      : input_(std::move(values)), work_(input_.size()), ag_(input_.size()), ad_(input_.size()) {
    addMergesByLevel(0, input_.size(), 0, levels_);
  }

  [[nodiscard]] const std::vector<MergeLevel>& levels() const { return levels_; }

  // Sorts a fresh copy of the input; returns each level's time, in the order of levels(), or
  // nothing if the result is not sorted.
  std::optional<std::vector<double>> secondsByLevel() {
    std::copy(input_.begin(), input_.end(), work_.begin());
    std::vector<double> seconds(levels_.size(), 0);
    for (std::size_t level = levels_.size(); level-- != 0;) {
      seconds[level] = mergeLevel(levels_[level]);
    }
    if (!std::is_sorted(work_.begin(), work_.end())) {
      return std::nullopt;
    }
    return seconds;
  }

 private:
  double mergeLevel(const MergeLevel& level) {
    std::vector<const MergeRuns*> longMerges;
    for (const MergeRuns& runs : level.merges) {
      std::copy_n(work_.data() + runs.first, runs.left, ag_.data() + runs.first);
      std::copy_n(work_.data() + runs.first + runs.left, runs.right, ad_.data() + runs.first);
      if (runs.left + runs.right < tris::detail::kLongMergeFrom) {
        tris::detail::kScalarKernel.merge(ag_.data() + runs.first, runs.left, ad_.data() + runs.first,
                                          runs.right, work_.data() + runs.first);
      } else {
        longMerges.push_back(&runs);
      }
    }
    const Clock::time_point start = Clock::now();
    for (const MergeRuns* runs : longMerges) {
      tris::detail::mergeRuns(ag_.data() + runs->first, runs->left, ad_.data() + runs->first, runs->right,
                              work_.data() + runs->first);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  std::vector<std::int64_t> input_;
  std::vector<std::int64_t> work_;
  std::vector<std::int64_t> ag_;
  std::vector<std::int64_t> ad_;
  std::vector<MergeLevel> levels_;
};

// The merge sort with its trace handed to a stream with no buffer, which takes nothing.
void sortWithoutTrace(std::int64_t* A, std::size_t size) {
  std::ostream discard(nullptr);
  triFusion(A, size, discard);
}

// The name of the kernel that the merge sort's long merges take on this processor.
std::string_view longMergeKernelName() { return tris::detail::kernelFor(tris::detail::kLongMergeFrom).name; }

void printRow(std::ostream& report, const std::string& name, double ratio) {
  report << std::left << std::setw(66) << name << std::right << std::fixed << std::setprecision(2)
         << std::setw(7) << ratio << "\n";
}

// "1 round", "5 rounds": a count and its noun.
std::string counted(std::size_t count, const char* noun) {
  std::string text = std::to_string(count);
  text.append(" ").append(noun);
  if (count != 1) {
    text.append("s");
  }
  return text;
}

// The cores that this process may run on, from its affinity, as "core 14" or "2 cores: 0-1";
// where the system does not say, the processor's count.
std::string coresAllowed() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0) {
    return counted(std::thread::hardware_concurrency(), "core");
  }
  std::vector<std::size_t> cores;
  for (std::size_t core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &allowed)) {
      cores.push_back(core);
    }
  }
  if (cores.size() == 1) {
    return "core " + std::to_string(cores[0]);
  }
  std::string ranges;
  for (std::size_t i = 0; i < cores.size();) {
    std::size_t j = i;
    while (j + 1 < cores.size() && cores[j + 1] == cores[j] + 1) {
      ++j;
    }
    if (!ranges.empty()) {
      ranges.append(",");
    }
    ranges.append(std::to_string(cores[i]));
    if (j > i) {
      ranges.append("-").append(std::to_string(cores[j]));
    }
    i = j + 1;
  }
  return counted(cores.size(), "core").append(": ").append(ranges);
}

// Prints where the merge sort's time on `values` goes, in milliseconds, each the best of the
// rounds: the whole sort, then each part of its work made alone: its heap requests, its copies,
// its trace, and each level's long merges. The parts overlap in the sort, where the processor
// runs one part's instructions while another waits, so that they may add up to more than the
// whole. Returns false if a run failed.
bool printTimeByLevel(std::ostream& report, int rounds, const std::vector<std::int64_t>& values,
                      MethodFloor& floor) {
  SortBench sort(values);
  LevelMerges levels(values);
  const std::pair<const char*, Contender> parts[] = {
      {"  its heap requests alone", floor.contender(kRequestsAlone)},
      {"  its copies alone", floor.contender({false, true, false})},
      {"  its trace alone", floor.contender({false, false, true})},
  };
  const Contender sortContender = sort.contender(triFusion);
  double sortSeconds = std::numeric_limits<double>::infinity();
  std::vector<double> partSeconds(std::size(parts), std::numeric_limits<double>::infinity());
  std::vector<double> levelSeconds(levels.levels().size(), std::numeric_limits<double>::infinity());
  bool ok = true;
  for (int round = 0; round < rounds; ++round) {
    sortSeconds = std::min(sortSeconds, secondsOf(sortContender, ok));
    for (std::size_t part = 0; part < std::size(parts); ++part) {
      partSeconds[part] = std::min(partSeconds[part], secondsOf(parts[part].second, ok));
    }
    const std::optional<std::vector<double>> byLevel = levels.secondsByLevel();
    ok = ok && byLevel.has_value();
    for (std::size_t level = 0; byLevel && level < levelSeconds.size(); ++level) {
      levelSeconds[level] = std::min(levelSeconds[level], (*byLevel)[level]);
    }
  }
  const auto milliseconds = [](double seconds) { return seconds * 1e3; };
  report << "\n"
         << kTimeByLevelTitle << ", " << values.size() << " random elements, best of "
         << counted(static_cast<std::size_t>(rounds), "round") << ", in ms:\n";
  printRow(report, "the whole sort", milliseconds(sortSeconds));
  for (std::size_t part = 0; part < std::size(parts); ++part) {
    printRow(report, parts[part].first, milliseconds(partSeconds[part]));
  }
  for (std::size_t level = 0; level < levelSeconds.size(); ++level) {
    const MergeLevel& shape = levels.levels()[level];
    if (shape.longest >= tris::detail::kLongMergeFrom) {
      printRow(report,
               "  level " + std::to_string(level) + " alone: " + counted(shape.merges.size(), "merge") +
                   " of up to " + std::to_string(shape.longest) + " elements",
               milliseconds(levelSeconds[level]));
    }
  }
  return ok;
}

}  // namespace

bool printRatios(std::ostream& report, int rounds, const char* demoPath) {
  constexpr std::size_t kMergeElements = 1'000'000;
  constexpr std::size_t kLargeMergeElements = 10'000'000;
  constexpr std::int32_t kDisplayElements = 3'000'000;
  constexpr std::size_t kInsertionElements = 4000;
  constexpr std::size_t kShortArrays = 20'000;
  constexpr std::size_t kSmallMergeArrays = 300;
  constexpr std::size_t kMediumMergeArrays = 20;
  constexpr int kProgramRuns = 100;

  SortBench merge(makeInput(Shape::Random, kMergeElements, 2));
  SortBench largeMerge(makeInput(Shape::Random, kLargeMergeElements, 10));
  SortBench ascending(makeInput(Shape::Ascending, kMergeElements, 8));
  SortBench descending(makeInput(Shape::Descending, kMergeElements, 9));
  LongMerges longMerges(merge.input);
  MethodFloor mergeFloor(1, kMergeElements);
  MethodFloor mediumMergeFloor(kMediumMergeArrays, 16384);
  MethodFloor smallMergeFloor(kSmallMergeArrays, 1024);
  SortBench insertion(makeInput(Shape::Random, kInsertionElements, 3));
  ShortArraysBench shortArrays(16, kShortArrays, 5);
  ShortArraysBench smallMerge(1024, kSmallMergeArrays, 6);
  ShortArraysBench mediumMerge(16384, kMediumMergeArrays, 7);
  const std::vector<std::int64_t> display = makeInput(Shape::Random, kDisplayElements, 4);
  const auto nothing = [] {};

  const std::vector<Figure> figures = {
      {"triFusion / std::stable_sort, 10^6 random, trace to /dev/null", merge.contender(triFusion),
       merge.contender(stdStableSort), mergeFloor.contender(kRequestsAlone), mergeFloor.contender()},
      {"  the trace to a stream with no buffer", merge.contender(sortWithoutTrace),
       merge.contender(stdStableSort)},
      {"  its long merges' kernel time alone", longMerges.contender(), merge.contender(stdStableSort)},
      {"triFusion / std::sort, 10^6 random", merge.contender(triFusion), merge.contender(stdSort)},
      {"triFusion / std::stable_sort, 10^7 random", largeMerge.contender(triFusion),
       largeMerge.contender(stdStableSort), heapRequestsOf(1, kLargeMergeElements)},
      {"triFusion / std::stable_sort, 10^6 already in order", ascending.contender(triFusion),
       ascending.contender(stdStableSort), mergeFloor.contender(kRequestsAlone)},
      {"triFusion / std::stable_sort, 10^6 in reverse order", descending.contender(triFusion),
       descending.contender(stdStableSort)},
      {"triFusion / std::stable_sort, 20 arrays of 16384 random", mediumMerge.contender(triFusion),
       mediumMerge.contender(stdStableSort), mediumMergeFloor.contender(kRequestsAlone),
       mediumMergeFloor.contender()},
      {"triFusion / std::stable_sort, 300 arrays of 1024 random", smallMerge.contender(triFusion),
       smallMerge.contender(stdStableSort), smallMergeFloor.contender(kRequestsAlone),
       smallMergeFloor.contender()},
      {"affichertab / printf per element, 3*10^6 values to /dev/null",
       {nothing,
        [&] {
          affichertab(display.data(), kDisplayElements);
          return flushed();
        }},
       {nothing,
        [&] {
          printfDisplay(display.data(), kDisplayElements);
          return flushed();
        }}},
      {"triInsertion / textbook insertion sort, 4000 random", insertion.contender(triInsertion),
       insertion.contender(textbookInsertionSort)},
      {"triInsertion / std::sort, 20000 arrays of 16 random", shortArrays.contender(triInsertion),
       shortArrays.contender(stdSort)},
      {"tris-demo run / /bin/true run, wall time of 100 runs",
       {nothing, [=] { return runProgram(demoPath, kProgramRuns); }},
       {nothing, [] { return runProgram("/bin/true", kProgramRuns); }}},
  };

  report
      << "\nSpeed figures: our best time over the reference's, best of "
      << counted(static_cast<std::size_t>(rounds), "round") << ", on " << coresAllowed()
      << ". Each round sorts fresh copies of the inputs\n"
      << "(10^6 elements: 8 MB; 10^7: 80 MB; 20 arrays of 16384: 2.6 MB; 300 of 1024: 2.5 MB). Below a\n"
      << "figure with a floor, timed in the same rounds: the floor, the merge sort's heap requests alone in\n"
      << "its order and of its sizes, and the sort's own work, the median over the rounds of its time less\n"
      << "the floor's, each over the reference. Below some, the method's floor: the heap requests, the\n"
      << "copies of the runs and the trace, each made alone in the sort's order; beyond it lies the "
         "merging.\n"
      << "Long merges take the " << longMergeKernelName() << " kernel.\n";
  report << std::left << std::setw(66) << "figure" << std::right << std::setw(7) << "ratio"
         << "\n";
  bool ok = true;
  for (const Figure& figure : figures) {
    const BestTimes best = bestTimesOf(figure, rounds, ok);
    printRow(report, figure.name, best.ours / best.reference);
    if (figure.floor) {
      printRow(report, "  floor: its heap requests alone", best.floor.best / best.reference);
      printRow(report, "  own work: its time less its floor's", best.floor.beyond / best.reference);
    }
    if (figure.methodFloor) {
      printRow(report, "  method's floor: its heap requests, copies and trace, each alone",
               best.methodFloor.best / best.reference);
      printRow(report, "  merging: its time less its method's floor's",
               best.methodFloor.beyond / best.reference);
    }
  }
  ok = printTimeByLevel(report, rounds, merge.input, mergeFloor) && ok;
  report << std::flush;
  if (!ok) {
    report << "a measured run failed: its figure is not meaningful\n";
  }
  return ok;
}
