#include "temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Creates the file, failing if it exists already; returns its descriptor, or -1.
int createNew(const std::filesystem::path& path) {
#if defined(_WIN32)
  return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
#endif
}

void closeFile(int fd) {
#if defined(_WIN32)
  _close(fd);
#else
  close(fd);
#endif
}

}  // namespace

TempFile::TempFile() {
  constexpr int kAttempts = 100;
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 names(seed());
  for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
    path_ = folder / ("tris-test-" + std::to_string(names()));
    fd_ = createNew(path_);
  }
  if (fd_ < 0) {
    throw std::runtime_error("cannot create a temporary file in " + folder.string());
  }
}

TempFile::~TempFile() {
  closeFile(fd_);
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::string TempFile::contents() const {
  std::ifstream in(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
