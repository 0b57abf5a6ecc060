/*
 * Asks the processor through CPUID, and the operating system through XCR0, whether AVX2 and
 * AVX-512 can be used. Each x86-64 branch fetches the raw words in its compiler's way and hands
 * them to one shared decoder, with a callable that reads XCR0 on demand; other targets return only
 * a reason.
 */
#include "cpu_features.h"

#include <cstdint>

namespace {

constexpr unsigned kOsxsaveBit = 1U << 27;
constexpr unsigned kAvx2Bit = 1U << 5;
constexpr unsigned kAvx512fBit = 1U << 16;
constexpr std::uint64_t kSseAndYmmState = 0x6;
constexpr std::uint64_t kMaskAndZmmState = 0xe0;

// The report from CPUID leaf 1's ECX, leaf 7's EBX and, once OSXSAVE says it may be read, XCR0.
template <typename ReadXcr0>
VectorReport reportOf(unsigned leaf1Ecx, unsigned leaf7Ebx, ReadXcr0 readXcr0) {
  VectorReport report;
  if ((leaf1Ecx & kOsxsaveBit) != 0) {
    // XGETBV faults as an invalid instruction while OSXSAVE is clear, so the callable runs only
    // under this test; otherwise both flags stay false.
    const std::uint64_t xcr0 = readXcr0();
    // Every bit of a mask must be set: 0xe7 passes both tests, 0x7 gives YMM without ZMM.
    report.systemSavesYmm = (xcr0 & kSseAndYmmState) == kSseAndYmmState;
    report.systemSavesZmm = report.systemSavesYmm && (xcr0 & kMaskAndZmmState) == kMaskAndZmmState;
  }
  report.processorHasAvx2 = (leaf7Ebx & kAvx2Bit) != 0;
  report.processorHasAvx512f = (leaf7Ebx & kAvx512fBit) != 0;
  return report;
}

}  // namespace

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

VectorReport readVectorReport() {
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned leaf1Ecx = 0;
  unsigned edx = 0;
  unsigned leaf7Ebx = 0;
  unsigned ecx = 0;
  // For a leaf the processor lacks, these calls write nothing and the zeros above stand.
  __get_cpuid(1, &eax, &ebx, &leaf1Ecx, &edx);
  __get_cpuid_count(7, 0, &eax, &leaf7Ebx, &ecx, &edx);
  return reportOf(leaf1Ecx, leaf7Ebx, [] {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
  });
}

#elif defined(_M_X64)
#include <immintrin.h>
#include <intrin.h>

VectorReport readVectorReport() {
  int leaf1[4] = {};
  int leaf7[4] = {};
  __cpuid(leaf1, 1);
  __cpuidex(leaf7, 7, 0);
  return reportOf(static_cast<unsigned>(leaf1[2]), static_cast<unsigned>(leaf7[1]),
                  [] { return static_cast<std::uint64_t>(_xgetbv(0)); });
}

#else

VectorReport readVectorReport() {
  VectorReport report;
  report.unreadable = "not an x86-64 processor, which alone has AVX2 and AVX-512";
  return report;
}

#endif
