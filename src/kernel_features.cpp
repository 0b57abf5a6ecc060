// Reads what this processor and its system offer the vector kernels, where the build holds them.

#include "kernel_features.h"

#include "build_switches.h"

#if TRIS_X86_VECTOR_KERNELS
#include <cpuid.h>
#endif

namespace tris::detail {

namespace {

constexpr std::uint32_t kOsxsave = 1U << 27;           // leaf 1, ECX: XGETBV may be used
constexpr std::uint32_t kAvx2 = 1U << 5;               // leaf 7, EBX
constexpr std::uint32_t kAvx512f = 1U << 16;           // leaf 7, EBX
constexpr std::uint64_t kYmmState = 0x6;               // XCR0: the SSE and the upper YMM state
constexpr std::uint64_t kZmmState = kYmmState | 0xe0;  // and the mask, ZMM_Hi256 and Hi16_ZMM state

bool has(std::uint64_t bits, std::uint64_t wanted) { return (bits & wanted) == wanted; }

}  // namespace

ProcessorFeatures featuresOf(const CpuidReport& report) noexcept {
  const std::uint64_t saved = has(report.leaf1Ecx, kOsxsave) ? report.xcr0 : 0;
  return {has(report.leaf7Ebx, kAvx2) && has(saved, kYmmState),
          has(report.leaf7Ebx, kAvx512f) && has(saved, kZmmState)};
}

#if TRIS_X86_VECTOR_KERNELS

CpuidReport readCpuidReport() noexcept {
  CpuidReport report;
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
    report.leaf1Ecx = ecx;
  }
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
    report.leaf7Ebx = ebx;
  }
  if (has(report.leaf1Ecx, kOsxsave)) {  // else XGETBV is an invalid instruction
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    report.xcr0 = (std::uint64_t{high} << 32) | low;
  }
  return report;
}

#else

CpuidReport readCpuidReport() noexcept { return {}; }

#endif

}  // namespace tris::detail
