#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "tris.h"
#include "utils.h"

namespace {

constexpr const char* kProgramName = "tris-demo";
constexpr std::int32_t kSampleCount = 5;

// Pushes all buffered output to standard output; false when any of it could not be written.
// errno is cleared first, so that what it holds after a failure is that failure's reason.
bool flushStandardOutput() {
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  return flushed && std::cout.good() && std::ferror(stdout) == 0;
}

}  // namespace

int main() {
  std::array<std::int64_t, kSampleCount> T1 = {3, 2, 5, 1, 4};

  affichertab(T1.data(), kSampleCount);
  std::cout.put('\n');
  triInsertion(T1.data(), kSampleCount);
  affichertab(T1.data(), kSampleCount);

  // A run whose output was lost must not look like a successful one.
  if (!flushStandardOutput()) {
    const int error = errno;
    std::cerr << kProgramName << ": write error";
    if (error != 0) {
      std::cerr << ": " << std::strerror(error);
    }
    std::cerr << '\n';
    return 1;
  }
  return 0;
}
