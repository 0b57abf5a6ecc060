#pragma once

// What the processor and its system offer the vector merge kernels. These features decide which
// kernels can run here.

#include <cstdint>

namespace tris::detail {

// What CPUID and XGETBV report of the processor's instruction sets and of the registers that the
// system saves: leaf 1's ECX, leaf 7's (subleaf 0) EBX, and XCR0. XCR0 counts only where leaf 1
// says that the system lets it be read (OSXSAVE).
struct CpuidReport {
  std::uint32_t leaf1Ecx = 0;
  std::uint32_t leaf7Ebx = 0;
  std::uint64_t xcr0 = 0;
};

// The instruction sets that the kernels can use here. A set counts when the processor has it
// and the system saves every register that it uses.
struct ProcessorFeatures {
  bool avx2 = false;
  bool avx512f = false;
};

// Returns the features that a report gives.
ProcessorFeatures featuresOf(const CpuidReport& report) noexcept;

// Returns this processor's and its system's report. It is all zero where the vector kernels are
// not built.
CpuidReport readCpuidReport() noexcept;

}  // namespace tris::detail
