#include "cpu_features.h"

#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>

namespace {

constexpr unsigned kOsxsaveBit = 1U << 27;
constexpr unsigned kAvx2Bit = 1U << 5;
constexpr std::uint64_t kSseAndYmmState = 0x6;

// XCR0, the state the operating system saves on a switch; read only once OSXSAVE says it may be.
std::uint64_t extendedControlRegister0() {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (std::uint64_t{high} << 32) | low;
}

}  // namespace

Avx2Report readAvx2Report() {
  Avx2Report report;
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & kOsxsaveBit) != 0) {
    report.systemSavesYmm = (extendedControlRegister0() & kSseAndYmmState) == kSseAndYmmState;
  }
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
    report.processorHasAvx2 = (ebx & kAvx2Bit) != 0;
  }
  return report;
}

#elif defined(_M_X64)
#include <immintrin.h>
#include <intrin.h>

Avx2Report readAvx2Report() {
  Avx2Report report;
  int registers[4] = {};
  __cpuid(registers, 1);
  if ((static_cast<unsigned>(registers[2]) & (1U << 27)) != 0) {
    report.systemSavesYmm = (_xgetbv(0) & 0x6) == 0x6;
  }
  __cpuidex(registers, 7, 0);
  report.processorHasAvx2 = (static_cast<unsigned>(registers[1]) & (1U << 5)) != 0;
  return report;
}

#else

Avx2Report readAvx2Report() {
  Avx2Report report;
  report.unreadable = "not an x86-64 processor, which alone has AVX2";
  return report;
}

#endif
