#pragma once

#include <ostream>

// Measures each speed figure as the best time of the project's routine over the best time of its
// reference, the two timed in alternation in the same run, and prints them with the floors that
// the merge sort's heap requests set under its figures.
// Standard output must already lead to /dev/null. Returns false if a measurement failed.
bool printRatios(std::ostream& report, int rounds, const char* demoPath);
