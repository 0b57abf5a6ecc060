#pragma once

// The entries of the merge kernels. The kernels' sources define them and the table of kernels
// lists them (kernel_table.h). Each kernel merges left[0, n1) and right[0, n2) into
// out[0, n1 + n2), for any lengths, element for element as the front-to-back merge would.

#include <cstddef>
#include <cstdint>

#include "build_switches.h"

namespace tris::detail {

using MergeFunction = void (*)(const std::int64_t* left, std::size_t n1, const std::int64_t* right,
                               std::size_t n2, std::int64_t* out);

#if TRIS_X86_VECTOR_KERNELS
// The vector kernels. Each is the merge of vector_merge_forms.h over one instruction set's lanes,
// compiled in a namespace of that set's own (avx512_kernel.cpp, avx2_kernel.cpp). Each requires
// that its instruction set runs here.
#if TRIS_X86_AVX512_KERNEL
namespace avx512 {  // AVX-512 (its foundation, F, alone): eight elements in a 512-bit register
void merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
           std::int64_t* out);
}  // namespace avx512
#endif
namespace avx2 {  // four elements in a 256-bit register
void merge(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
           std::int64_t* out);
}  // namespace avx2
#endif

}  // namespace tris::detail
