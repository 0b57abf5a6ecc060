/*
 * Creates a file under a random name, gives the name up, and from then on reaches the file through
 * its descriptor alone. Small helpers cover the differences between the Windows and POSIX calls;
 * the constructor tries new names until one can be created, and contents() reads from the start by
 * explicit offsets.
 */
#include "temp_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <random>
#include <stdexcept>

#include "bounded_capture.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)

// Creates the file, failing if it exists already, to be deleted when it is closed; returns its
// descriptor, or -1.
int createNew(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY, _S_IREAD | _S_IWRITE);
}

void forgetName(const std::filesystem::path& /*path*/) {}  // _O_TEMPORARY does it at the close

void closeFile(int fd) { _close(fd); }

// Reads up to count bytes at offset, or returns -1.
long long readAt(int fd, char* to, std::size_t count, long long offset) {
  if (_lseeki64(fd, offset, SEEK_SET) != offset) {
    return -1;
  }
  return _read(fd, to, static_cast<unsigned int>(count));
}

#else

int createNew(const std::filesystem::path& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
}

void forgetName(const std::filesystem::path& path) { unlink(path.c_str()); }

void closeFile(int fd) { close(fd); }

long long readAt(int fd, char* to, std::size_t count, long long offset) {
  // pread leaves the descriptor's position alone, so writing goes on where it stopped.
  return pread(fd, to, count, static_cast<off_t>(offset));
}

#endif

}  // namespace

TempFile::TempFile() {
  constexpr int kAttempts = 100;
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::random_device seed;
  std::mt19937_64 names(seed());
  // Any failure to create uses up an attempt, not only a name already taken; a folder that cannot
  // be written ends in the throw after 100 tries.
  for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
    const std::filesystem::path path = folder / ("tris-test-" + std::to_string(names()));
    fd_ = createNew(path);
    if (fd_ >= 0) {
      forgetName(path);
    }
  }
  if (fd_ < 0) {
    throw std::runtime_error("cannot create a temporary file in " + folder.string());
  }
}

TempFile::~TempFile() { closeFile(fd_); }

std::string TempFile::contents() const {
  std::string text;
  std::array<char, 1 << 16> chunk{};
  for (;;) {
    // The length gathered so far is the next offset: after a full first chunk, reading goes on at
    // 65536.
    const long long got = readAt(fd_, chunk.data(), chunk.size(), static_cast<long long>(text.size()));
    if (got <= 0) {
      break;
    }
    text.append(chunk.data(), static_cast<std::size_t>(got));
    // Equality counts as overflow, because a file held to a size limit of exactly the bound never
    // grows past it.
    if (text.size() >= kCaptureBound) {
      throw CaptureOverflow("a file's contents");
    }
  }
  return text;
}
