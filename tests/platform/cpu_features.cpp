#include "cpu_features.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))

VectorReport readVectorReport() {
  __builtin_cpu_init();
  VectorReport report;
  report.avx2Usable = static_cast<bool>(__builtin_cpu_supports("avx2"));
  report.avx512fUsable = static_cast<bool>(__builtin_cpu_supports("avx512f"));
  return report;
}

#else

VectorReport readVectorReport() {
  VectorReport report;
  report.unreadable =
      "not an x86 processor, which alone has AVX2 and AVX-512, or a compiler without "
      "__builtin_cpu_supports";
  return report;
}

#endif
