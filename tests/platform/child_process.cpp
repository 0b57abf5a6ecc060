/*
 * Runs a command as a child process with prepared standard input and hands back its exit status,
 * its two output streams and the input it left unread. Two platform branches implement the same
 * functions, one on CreateProcessW and one on posix_spawnp. Each puts the whole input into a pipe
 * and closes the write end, starts the child, waits for it to end, and only then reads the
 * results. The parent keeps the input pipe's read end open throughout, because draining it
 * afterwards shows what the child did not consume. The two "missing" functions return a reason why
 * an option is unavailable, or an empty string when it can be used.
 */
#include "child_process.h"

#include <array>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <stdexcept>

#include "bounded_capture.h"
#include "file_size_limit.h"
#include "temp_file.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;  // NOLINT(readability-redundant-declaration): not every libc declares it
#endif

namespace {

// Opening this device succeeds but writing to it fails for lack of space, so a child's handling of
// failed output can be exercised.
constexpr const char* kDeviceFull = "/dev/full";

}  // namespace

#if defined(_WIN32)

namespace {

// One argument quoted as the C runtime splits a command line: backslashes count only before a
// double quote, which they then escape.
std::wstring quoted(const std::wstring& word) {
  // An empty word must still be quoted, or it would vanish from the command line and shift the
  // arguments after it.
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    return word;
  }
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, the pending backslashes are doubled and one more escapes the quote: one
    // backslash and a quote become three backslashes and a quote. Before other characters they are
    // written unchanged.
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  // The closing quote follows, so trailing backslashes are doubled to keep them from escaping it.
  out.append(2 * backslashes, L'\\');
  out += L'"';
  return out;
}

std::wstring commandLine(const std::vector<std::string>& command) {
  std::wstring line;
  for (const std::string& word : command) {
    // Even an empty first word yields two quote characters, so an empty line reliably means that
    // no separator is due yet.
    line += (line.empty() ? L"" : L" ") + quoted(std::filesystem::path(word).wstring());
  }
  return line;
}

// The test's own environment with the given entries added, as CreateProcessW takes it.
std::wstring environmentBlock(const std::vector<std::string>& added) {
  std::wstring block;
  wchar_t* const own = GetEnvironmentStringsW();
  // The block is a run of null-terminated strings ended by an empty one, so the walk steps over
  // each terminator and stops at a lone null.
  for (const wchar_t* entry = own; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(own);
  for (const std::string& entry : added) {
    block.append(std::filesystem::path(entry).wstring()).push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

// CreateProcessW passes on only handles marked inheritable, even when told to inherit; this marks
// one and returns it for use in place.
HANDLE inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

std::string readToEnd(HANDLE handle) {
  std::string text;
  std::array<char, 4096> chunk{};
  DWORD got = 0;
  // Once the write end is closed and the pipe is drained, ReadFile fails, and that is the normal
  // way out of this loop.
  while (ReadFile(handle, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) != 0 && got != 0) {
    text.append(chunk.data(), got);
  }
  return text;
}

}  // namespace

ChildRun runChild(const std::vector<std::string>& command, const ChildOptions& options) {
  if (options.output == ChildOutput::DeviceFull) {
    throw std::runtime_error(deviceFullMissing());
  }
  if (options.fileSizeLimit != 0) {
    throw std::runtime_error(fileSizeLimitMissing());
  }
  HANDLE inputRead = nullptr;
  HANDLE inputWrite = nullptr;
  if (CreatePipe(&inputRead, &inputWrite, nullptr, 0) == 0) {
    throw std::runtime_error("cannot make a pipe for the child's standard input");
  }
  DWORD written = 0;
  // Nothing reads the pipe yet, so the input has to fit in its buffer.
  WriteFile(inputWrite, options.input.data(), static_cast<DWORD>(options.input.size()), &written, nullptr);
  CloseHandle(inputWrite);
  const TempFile out;
  const TempFile err;

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(inputRead);
  startup.hStdOutput = options.output == ChildOutput::Closed
                           ? INVALID_HANDLE_VALUE
                           : inheritable(reinterpret_cast<HANDLE>(_get_osfhandle(out.fd())));
  startup.hStdError = inheritable(reinterpret_cast<HANDLE>(_get_osfhandle(err.fd())));
  PROCESS_INFORMATION process{};
  // CreateProcessW may modify the command line it is given, so this is a writable string rather
  // than a constant.
  std::wstring line = commandLine(command);
  std::wstring environment = environmentBlock(options.environment);
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                     environment.data(), nullptr, &startup, &process);
  if (started == 0) {
    CloseHandle(inputRead);
    throw std::runtime_error("cannot start " + command.front());
  }
  ChildRun run;
  // Both outputs go to files, so the child cannot stall on a full pipe while the parent waits
  // here.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  if (GetExitCodeProcess(process.hProcess, &exitCode) != 0) {
    run.exitStatus = static_cast<int>(exitCode);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.inputLeft = readToEnd(inputRead);
  CloseHandle(inputRead);
  run.out = out.contents();
  run.err = err.contents();
  return run;
}

std::string deviceFullMissing() { return "Windows has no device that is always full"; }

std::string fileSizeLimitMissing() {
  return "Windows sets no limit on the size of the files a process writes";
}

#else

namespace {

std::string readToEnd(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  ssize_t got = 0;
  // Zero means that every write end is closed and the pipe is empty; a negative result, an error,
  // ends the loop as well.
  while ((got = read(fd, chunk.data(), chunk.size())) > 0) {
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  return text;
}

// The words as the NULL-ended array of pointers that exec takes; they stay the strings' own.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  // The pointers stay valid only while the strings are neither changed nor moved, so the vector
  // passed in must outlive the spawn untouched.
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) {
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Closes a spawn's file actions however the spawn ends.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  // A copy would destroy the same file actions twice.
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

}  // namespace

ChildRun runChild(const std::vector<std::string>& command, const ChildOptions& options) {
  std::array<int, 2> inputPipe{};
  if (pipe(inputPipe.data()) != 0) {
    throw std::runtime_error("cannot make a pipe for the child's standard input");
  }
  const auto length = static_cast<ssize_t>(options.input.size());
  // A short write counts as failure just like -1, so the child never starts with truncated input.
  const bool inputWritten = write(inputPipe[1], options.input.data(), options.input.size()) == length;
  close(inputPipe[1]);
  if (!inputWritten) {
    close(inputPipe[0]);
    throw std::runtime_error("cannot fill the child's standard input");
  }
  const TempFile out;
  // Standard error goes through a pipe, which no file size limit cuts short; it is read once the
  // child has ended, so the child must not fill the pipe (64 KiB on Linux).
  std::array<int, 2> errorPipe{};
  if (pipe(errorPipe.data()) != 0) {
    close(inputPipe[0]);
    throw std::runtime_error("cannot make a pipe for the child's standard error");
  }

  FileActions actions;
  // The child performs these actions in the order they are added, before the command starts.
  posix_spawn_file_actions_adddup2(actions.get(), inputPipe[0], STDIN_FILENO);
  switch (options.output) {
    case ChildOutput::Captured:
      posix_spawn_file_actions_adddup2(actions.get(), out.fd(), STDOUT_FILENO);
      break;
    case ChildOutput::DeviceFull:
      posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, kDeviceFull, O_WRONLY, 0);
      break;
    case ChildOutput::Closed:
      posix_spawn_file_actions_addclose(actions.get(), STDOUT_FILENO);
      break;
  }
  posix_spawn_file_actions_adddup2(actions.get(), errorPipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(actions.get(), errorPipe[0]);

  std::vector<std::string> words = command;
  std::vector<std::string> entries = options.environment;
  // The added entries come first, so a lookup that stops at the first match finds them ahead of
  // inherited ones with the same name.
  for (char** variable = environ; *variable != nullptr; ++variable) {
    entries.emplace_back(*variable);
  }
  const std::vector<char*> argv = pointersTo(words);
  const std::vector<char*> envp = pointersTo(entries);
  pid_t pid = 0;
  int spawned = 0;
  {
    // A limit of zero means none was requested, and the capture bound applies instead. The inner
    // block keeps the limit object alive just for the spawn.
    const FileSizeLimit limit(options.fileSizeLimit != 0 ? options.fileSizeLimit : kCaptureBound);
    spawned = posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), envp.data());
  }
  // The parent must drop its own write end, or the final read of standard error would never see
  // the end of the pipe.
  close(errorPipe[1]);
  // posix_spawnp returns the error number itself, so any nonzero value means no child was started.
  if (spawned != 0) {
    close(inputPipe[0]);
    close(errorPipe[0]);
    throw std::runtime_error("cannot start " + command.front());
  }
  ChildRun run;
  int status = 0;
  // A child ended by a signal has no exit code, so exitStatus then keeps its initial value.
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    run.exitStatus = WEXITSTATUS(status);
  }
  run.inputLeft = readToEnd(inputPipe[0]);
  close(inputPipe[0]);
  run.out = out.contents();
  run.err = readToEnd(errorPipe[0]);
  close(errorPipe[0]);
  return run;
}

std::string deviceFullMissing() {
  return std::filesystem::exists(kDeviceFull) ? std::string()
                                              : std::string("this system has no ") + kDeviceFull;
}

std::string fileSizeLimitMissing() { return {}; }

#endif
