#pragma once

// What the vector kernels' lanes and templates include, but for one another: each kernel's
// source reads this before its target region opens, so that what these headers declare and what
// the standard library defines stay compiled for the baseline processor. Inside the region, only
// the lanes' and the templates' own definitions are then read.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "inlining.h"
#include "merge_scalar.h"
#include "split_search.h"
#include "target_region.h"
