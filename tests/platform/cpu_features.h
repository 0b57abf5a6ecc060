#pragma once

#include <string>

// What the processor and the operating system themselves report about AVX2 and AVX-512, read
// directly with CPUID and XGETBV rather than through the library's own tests.
struct VectorReport {
  bool processorHasAvx2 = false;     // CPUID leaf 7, EBX bit 5
  bool processorHasAvx512f = false;  // CPUID leaf 7, EBX bit 16
  bool systemSavesYmm = false;       // CPUID leaf 1, ECX bit 27 (OSXSAVE), then XCR0 bits 1 and 2
  bool systemSavesZmm = false;       // the same, and XCR0 bits 5 to 7: the mask and ZMM registers
  std::string unreadable;            // why none could be read here, or empty

  [[nodiscard]] bool avx2Runs() const { return processorHasAvx2 && systemSavesYmm; }
  [[nodiscard]] bool avx512Runs() const { return processorHasAvx512f && systemSavesZmm; }
};

VectorReport readVectorReport();
