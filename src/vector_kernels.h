#pragma once

#include <cstddef>
#include <cstdint>

// The vector merge kernels, one per instruction set: the merge of vector_merge.h over that set's
// lanes type. They are built for x86-64 by compilers that take target regions (GCC and Clang,
// MinGW's included), unless TRIS_NO_VECTOR_MERGE is defined; elsewhere each says it is absent,
// and its merge is the scalar kernel's.
//
// Each merge takes left[0, n1) and right[0, n2) into out[0, n1 + n2), any lengths; parts too
// short for a register go to scalar code. Each requires that its kernel runs here.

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

// AVX2: four elements in a 256-bit register.
bool avx2KernelBuilt() noexcept;
void mergeAvx2(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
               std::int64_t* out);

// AVX-512 (its foundation, F, alone): eight elements in a 512-bit register.
bool avx512KernelBuilt() noexcept;
void mergeAvx512(const std::int64_t* left, std::size_t n1, const std::int64_t* right, std::size_t n2,
                 std::int64_t* out);

}  // namespace tris::detail
