#pragma once

#include <string>

// Whether AVX2 and AVX-512F can be used here, each in the processor and its registers saved by
// the system, as the compiler's own run-time library reads them (GCC's and Clang's
// __builtin_cpu_supports): a reading apart from the library's, to hold the library's to.
struct VectorReport {
  bool avx2Usable = false;
  bool avx512fUsable = false;
  std::string unreadable;  // why neither could be read here, or empty
};

VectorReport readVectorReport();
