#pragma once

#include <string>

// What the processor and the operating system themselves report about AVX2, read directly with
// CPUID and XGETBV rather than through the library's own test.
struct Avx2Report {
  bool processorHasAvx2 = false;  // CPUID leaf 7, EBX bit 5
  bool systemSavesYmm = false;    // CPUID leaf 1, ECX bit 27 (OSXSAVE), then XCR0 bits 1 and 2
  std::string unreadable;         // why neither could be read here, or empty

  [[nodiscard]] bool avx2Runs() const { return processorHasAvx2 && systemSavesYmm; }
};

Avx2Report readAvx2Report();
