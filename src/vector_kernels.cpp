#include "vector_kernels.h"

#include "merge_scalar.h"
#include "x86_vector_build.h"

// Whether each vector kernel is built in, and whether this processor runs it. The compilers'
// __builtin_cpu_supports answers for the processor and for its system both: a feature counts
// only where the system also saves the registers that it uses. Where the kernels are not built,
// their merges are the scalar kernel's, never chosen.

namespace tris::detail {

bool avx2KernelBuilt() noexcept { return TRIS_X86_VECTOR_KERNELS != 0; }

bool avx512KernelBuilt() noexcept { return TRIS_X86_VECTOR_KERNELS != 0; }

#if TRIS_X86_VECTOR_KERNELS

bool avx2KernelRuns() noexcept { return __builtin_cpu_supports("avx2"); }

bool avx512KernelRuns() noexcept { return __builtin_cpu_supports("avx512f"); }

#else

bool avx2KernelRuns() noexcept { return false; }

bool avx512KernelRuns() noexcept { return false; }

void mergeAvx2(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
               std::int64_t* out) {
  mergeScalar(left, n1, right, n2, out);
}

void mergeAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out) {
  mergeScalar(left, n1, right, n2, out);
}

#endif

}  // namespace tris::detail
