#pragma once

#include <optional>
#include <ostream>
#include <string>

// tris-bench's own flags; the others are Google Benchmark's.
struct Options {
  bool benchmarks = true;  // false with --ratios_only
  bool ratios = true;      // false with --skip_ratios
  int rounds = 7;          // --ratio_rounds=N
  bool help = false;       // --help, which Google Benchmark answers too
};

// Takes this program's own flags out of argv, leaving the others in order. A bad value or a
// contradictory pair gives no options and a one-line reason in `error`.
std::optional<Options> takeOwnOptions(int& argc, char** argv, std::string& error);

// Lists this program's own flags.
void printOwnUsage(std::ostream& out);
