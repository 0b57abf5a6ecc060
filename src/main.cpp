// tris-demo: prints a sample, sorts it by insertion and prints it again.

#include <tris/tris.h>
#include <tris/utils.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr const char* kProgramName = "tris-demo";
constexpr std::int32_t kSampleCount = 5;

// Watches standard output through the run and keeps the reason of its first failure. Under
// line-buffered or unbuffered output (stdbuf -oL, -o0) the write that fails is an early one, and
// errno may hold anything by the end; so the reason is read as soon as each step has written.
class OutputWatch {
 public:
  // Runs one step of writing; if standard output failed in it, and had not before, keeps errno.
  template <typename Step>
  void step(Step writes) {
    errno = 0;
    writes();
    if (!failed_ && (!std::cout.good() || std::ferror(stdout) != 0)) {
      failed_ = true;
      // A failure that the system gave no reason for is an input/output error all the same.
      reason_ = errno != 0 ? errno : EIO;
    }
  }

  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] int reason() const { return reason_; }

 private:
  bool failed_ = false;
  int reason_ = 0;
};

// Standard output and standard error take the bytes as written: the same on every system, with
// no "\r\n" for "\n" where the C library would translate line ends.
void writeBytesAsTheyAre() {
#if defined(_WIN32)
  for (std::FILE* const stream : {stdout, stderr}) {
    if (_fileno(stream) >= 0) {  // -2 when the program was started without that stream
      _setmode(_fileno(stream), _O_BINARY);
    }
  }
#endif
}

void reportWriteError(int reason) {
  std::cerr << kProgramName << ": write error: " << std::strerror(reason) << '\n';
}

}  // namespace

int main() {
  std::array<std::int64_t, kSampleCount> T1 = {3, 2, 5, 1, 4};

  writeBytesAsTheyAre();
  OutputWatch output;
  output.step([&] { affichertab(T1.data(), kSampleCount); });
  output.step([] { std::cout.put('\n'); });
  triInsertion(T1.data(), kSampleCount);
  output.step([&] { affichertab(T1.data(), kSampleCount); });
  output.step([] {
    std::cout.flush();
    std::fflush(stdout);
  });

  // A run whose output was lost must not look like a successful one.
  if (output.failed()) {
    reportWriteError(output.reason());
    return 1;
  }
  return 0;
}
