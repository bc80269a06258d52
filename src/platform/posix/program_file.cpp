#include "platform/posix/program_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace kaleidra {
namespace {

bool recorded = false;
std::string recordedPath;
int runningFile = -1;

// Runs in the child between fork and exec: only calls that are safe there. An exec that fails
// writes its error to the pipe, which closes unwritten on a successful exec.
[[noreturn]] void ExecInChild(const std::string& program, char* const argv[], bool fromPath,
                              int errors) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (fromPath) {
    ::execve(program.c_str(), argv, environ);
  } else {
    ::fexecve(runningFile, argv, environ);
  }
  const int error = errno;
  [[maybe_unused]] ssize_t n = ::write(errors, &error, sizeof error);
  ::_exit(127);
}

int Spawn(const std::string& program, char* const argv[], bool fromPath) {
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int error = errno;
    ::close(errors[0]);
    ::close(errors[1]);
    return error;
  }
  if (child == 0) ExecInChild(program, argv, fromPath, errors[1]);
  ::close(errors[1]);
  int error = 0;
  ssize_t n;
  while ((n = ::read(errors[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(errors[0]);
  if (n != static_cast<ssize_t>(sizeof error)) return 0;
  // The child ended at once; collect it rather than leave a zombie.
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return error;
}

}  // namespace

void RecordProgramFile() {
  if (recorded) return;
  recorded = true;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) recordedPath = self.string();
  // Close-on-exec: a program started later never holds it.
  runningFile = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
}

const std::string& RecordedProgramPath() {
  RecordProgramFile();
  return recordedPath;
}

int ProgramFileDescriptor() {
  RecordProgramFile();
  return runningFile;
}

void AdoptProgramFile(std::string path, int fd) {
  recorded = true;
  recordedPath = std::move(path);
  runningFile = fd;
  if (fd >= 0) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

int StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  RecordProgramFile();
  const bool fallBack =
      program == recordedPath && runningFile >= 0 && ::access(program.c_str(), X_OK) != 0;
  return Spawn(program, argv.data(), !fallBack);
}

}  // namespace kaleidra
