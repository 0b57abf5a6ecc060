#pragma once

// What the vector kernels' own headers include, but for one another: each kernel's source reads
// this before its target region opens, so that what these headers declare and what the standard
// library defines stay compiled for the baseline processor. Inside the region, only the kernel's
// own headers are then read, each in the kernel's namespace (TRIS_KERNEL_NAMESPACE), which the
// source names: .ci/check-kernel-includes fails on a header read there that is neither.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "compiler.h"
#include "kernel_scalar.h"
#include "kernel_split_search.h"
#include "sort_bounds.h"
#include "vector_contract.h"
