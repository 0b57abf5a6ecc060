/*
 * Lowers the process's soft file-size limit and ignores SIGXFSZ, then puts both back on
 * destruction; on Windows both ends are empty.
 */
#include "file_size_limit.h"

#include <csignal>
#include <stdexcept>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

#if defined(_WIN32)

FileSizeLimit::FileSizeLimit(std::size_t /*bytes*/) {}

FileSizeLimit::~FileSizeLimit() = default;

#else

FileSizeLimit::FileSizeLimit(std::size_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  if (bytes == 0 || (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bytes)) {
    return;  // no limit asked for, or one as tight already in force
  }
  savedLimit_ = limit.rlim_cur;
  // The hard limit stays as it was, so the destructor may raise the soft one again without
  // privilege.
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
    throw std::runtime_error("cannot limit the size of files");
  }
  savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
  active_ = true;
}

FileSizeLimit::~FileSizeLimit() {
  // After an early return savedLimit_ is still 0, and restoring that would stop files from
  // growing.
  if (active_) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(savedLimit_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedSignal_);
  }
}

#endif
