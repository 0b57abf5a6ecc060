#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The sorted runs that the merge kernels and the split search are tested on.

// What the two runs of a merge hold.
enum class Runs { Distinct, FewValues, AllEqual, Extremes, LeftBelowRight, RightBelowLeft };

inline constexpr Runs kRunShapes[] = {Runs::Distinct, Runs::FewValues,      Runs::AllEqual,
                                      Runs::Extremes, Runs::LeftBelowRight, Runs::RightBelowLeft};

// Returns a name for test messages: "distinct", "few values", ...
const char* runsName(Runs runs);

// A sorted run of n elements of the given shape, the left run of a pair or the right one.
std::vector<std::int64_t> makeRun(Runs runs, bool isLeft, std::size_t n, std::mt19937_64& random);
