#include "kernel_runs.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using Int64Limits = std::numeric_limits<std::int64_t>;

}  // namespace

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
