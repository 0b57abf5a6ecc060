/*
 * Runs a callable on a new thread with a chosen stack size and blocks until it ends. The
 * callable's address and a slot for its exception sit in a ThreadWork on the caller's stack; the
 * thread's entry function receives a pointer to it, and after the wait the caller rethrows what
 * was stored.
 */
#include "thread_stack.h"

#include <exception>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

// What the thread runs, and what it threw.
struct ThreadWork {
  // Borrowed from the caller, whose wait keeps it alive while the thread runs.
  const std::function<void()>* work;
  std::exception_ptr thrown;

  void run() noexcept {
    try {
      (*work)();
    } catch (...) {
      // An exception that left the thread would end the process, so it is kept for the caller.
      thrown = std::current_exception();
    }
  }
};

}  // namespace

#if defined(_WIN32)

namespace {

DWORD WINAPI startThread(LPVOID argument) {
  static_cast<ThreadWork*>(argument)->run();
  return 0;
}

}  // namespace

void runOnThreadWithStack(std::size_t bytes, const std::function<void()>& work) {
  ThreadWork threadWork{&work, nullptr};
  // The size reserves the whole stack, not only its first commit.
  HANDLE thread =
      CreateThread(nullptr, bytes, startThread, &threadWork, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    throw std::runtime_error("cannot make a thread with a stack of " + std::to_string(bytes) + " bytes");
  }
  // The thread uses threadWork on this stack, so returning earlier would leave it a dangling
  // pointer.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (threadWork.thrown) {
    std::rethrow_exception(threadWork.thrown);
  }
}

#else

namespace {

void* startThread(void* argument) {
  static_cast<ThreadWork*>(argument)->run();
  return nullptr;
}

}  // namespace

void runOnThreadWithStack(std::size_t bytes, const std::function<void()>& work) {
  // A system may have a smallest stack above the one asked for: 128 KiB on 64-bit ARM Linux.
  const long smallest = sysconf(_SC_THREAD_STACK_MIN);
  // sysconf may return -1, which the cast would turn into an enormous size.
  if (smallest > 0 && bytes < static_cast<std::size_t>(smallest)) {
    bytes = static_cast<std::size_t>(smallest);
  }
  ThreadWork threadWork{&work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_t thread{};
  // When the size is refused, pthread_create is skipped, so the work never runs on a default
  // stack.
  const bool made = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                    pthread_create(&thread, &attributes, startThread, &threadWork) == 0;
  pthread_attr_destroy(&attributes);
  if (!made) {
    throw std::runtime_error("cannot make a thread with a stack of " + std::to_string(bytes) + " bytes");
  }
  pthread_join(thread, nullptr);
  // The join makes the thread's write to thrown visible here without a lock.
  if (threadWork.thrown) {
    std::rethrow_exception(threadWork.thrown);
  }
}

#endif
