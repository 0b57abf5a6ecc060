#pragma once

// What the vector kernels' own headers include, but for one another: vector_kernel.h reads it
// before it opens a kernel's target region, and says why.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "compiler.h"
#include "kernel_scalar.h"
#include "kernel_split_search.h"
#include "merge_bounds.h"
#include "vector_contract.h"
