#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "merge_model.h"

// Reference routines that the project's own are measured against.

// The standard library's sorts, as plain functions of an array and its length.
void stdSort(std::int64_t* a, std::size_t n);
void stdStableSort(std::int64_t* a, std::size_t n);

// The textbook insertion sort: while (j > 0 && a[j - 1] > key).
void textbookInsertionSort(std::int64_t* a, std::size_t n);

// The heap requests of the given merges alone, with no copy, merge or trace: two blocks per
// merge, of its two runs' lengths, the left one released first.
void makeHeapRequests(const std::vector<MergeRuns>& merges);

// One printf call per element, in the display's line format.
void printfDisplay(const std::int64_t* a, std::int32_t n);
