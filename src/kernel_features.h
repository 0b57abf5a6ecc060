#pragma once

#include <cstdint>

// What the processor and its system offer the vector merge kernels: the features that decide
// which of them can run here.

namespace tris::detail {

// What the processor offers the kernels, and what its system saves of their registers, as
// CPUID and XGETBV report them: leaf 1's ECX, leaf 7's (subleaf 0) EBX and XCR0, which counts
// only where leaf 1 says that the system lets it be read (OSXSAVE).
struct CpuidReport {
  std::uint32_t leaf1Ecx = 0;
  std::uint32_t leaf7Ebx = 0;
  std::uint64_t xcr0 = 0;
};

// The instruction sets that the kernels can use here: each in the processor, and every
// register that it uses saved by the system.
struct ProcessorFeatures {
  bool avx2 = false;
  bool avx512f = false;
};

// The features that a report gives.
ProcessorFeatures featuresOf(const CpuidReport& report) noexcept;

// This processor's and its system's own report; all zero where the vector kernels are not built.
CpuidReport readCpuidReport() noexcept;

}  // namespace tris::detail
