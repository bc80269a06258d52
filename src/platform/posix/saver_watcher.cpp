#include "platform/posix/saver_watcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/posix/close_signals.h"
#include "platform/posix/program_file.h"

namespace kaleidra {
namespace {

constexpr char kLocked = 'L';
constexpr char kSettled = 'S';
constexpr char kCover = 'C';  // then the window's id, 4 bytes, high byte first

// The saver's end of the pipe to its watcher; -1 when nothing watches.
int toWatcher = -1;
volatile pid_t saverPid = 0;

void Tell(char message) {
  if (toWatcher < 0) return;
  [[maybe_unused]] ssize_t n = ::write(toWatcher, &message, 1);
}

void PassOn(int signal) {
  if (saverPid > 0) ::kill(saverPid, signal);
}

// The lock is on and its saver is gone: a saver must come back, however long that takes.
void Relaunch() {
  constexpr unsigned kRetrySeconds = 1;
  while (const int error = StartProgram(RecordedProgramPath(), {"/S", "/G"})) {
    std::fprintf(stderr, "kaleidra: the watcher could not start the saver again (%s); retrying\n",
                 std::strerror(error));
    ::sleep(kRetrySeconds);
  }
}

// What the saver said before its end of the pipe closed.
struct Told {
  bool locked = false;
  bool settled = false;
  std::uint32_t cover = 0;
};

// Bytes as they come: a message may arrive split over two reads.
class Listener {
 public:
  explicit Listener(CoverKeeper* keeper) : keeper_(keeper) {}
  void Take(char byte) {
    if (coverBytes_ > 0) {
      told_.cover = told_.cover << 8 | static_cast<unsigned char>(byte);
      --coverBytes_;
    } else if (byte == kLocked) {
      told_.locked = true;
      if (keeper_ != nullptr) keeper_->Prepare();
    } else if (byte == kSettled) {
      told_.settled = true;
    } else if (byte == kCover) {
      told_.cover = 0;
      coverBytes_ = 4;
    }
  }
  const Told& told() const { return told_; }

 private:
  CoverKeeper* keeper_;
  Told told_;
  int coverBytes_ = 0;
};

Told Listen(int fromSaver, CoverKeeper* keeper) {
  Listener listener(keeper);
  char bytes[64];
  for (;;) {
    const ssize_t n = ::read(fromSaver, bytes, sizeof bytes);
    if (n == 0) return listener.told();
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return listener.told();
    for (ssize_t i = 0; i < n; ++i) listener.Take(bytes[i]);
  }
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return 1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

// The watcher's own program, where the program's file is, or in the libexec beside its bin.
std::string WatcherProgram() {
  const std::string& program = RecordedProgramPath();
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  for (const char* place : {"kaleidra-watcher", "../libexec/kaleidra/kaleidra-watcher"}) {
    const std::string candidate = folder + place;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

void SetCloseOnExec(int fd, bool close) {
  const int flags = ::fcntl(fd, F_GETFD);
  if (flags >= 0) ::fcntl(fd, F_SETFD, close ? flags | FD_CLOEXEC : flags & ~FD_CLOEXEC);
}

// Returns only when the watcher's program could not be started.
void ExecWatcherProgram(pid_t child, int fromSaver) {
  const std::string program = WatcherProgram();
  if (program.empty()) return;
  std::string texts[] = {program, std::to_string(child), std::to_string(fromSaver),
                         std::to_string(ProgramFileDescriptor()), RecordedProgramPath()};
  char* argv[] = {texts[0].data(), texts[1].data(), texts[2].data(),
                  texts[3].data(), texts[4].data(), nullptr};
  SetCloseOnExec(fromSaver, false);
  SetCloseOnExec(ProgramFileDescriptor(), false);
  ::execv(program.c_str(), argv);
  SetCloseOnExec(fromSaver, true);
  SetCloseOnExec(ProgramFileDescriptor(), true);
}

}  // namespace

[[noreturn]] void RunSaverWatcher(pid_t child, int fromSaver, CoverKeeper* keeper) {
  saverPid = child;
  struct sigaction passOn {};
  passOn.sa_handler = &PassOn;
  sigemptyset(&passOn.sa_mask);
  passOn.sa_flags = SA_RESTART;
  for (int signal : kTerminatingSignals) sigaction(signal, &passOn, nullptr);
  const Told told = Listen(fromSaver, keeper);
  const bool relaunch = told.locked && !told.settled;
  // At once: every moment until then a key could reach whoever the focus falls back to.
  if (relaunch && keeper != nullptr) keeper->Hold(told.cover);
  const int status = ExitStatusOf(child);
  if (relaunch) {
    Relaunch();
    if (keeper != nullptr) keeper->HandOver();
    ::_exit(0);
  }
  ::_exit(status);
}

void StartSaverWatcher(CoverKeeper* keeper) {
  int pipe[2];
  // Close-on-exec: a saver started later must not hold this pipe open.
  if (::pipe2(pipe, O_CLOEXEC) != 0) return;
  const pid_t watcher = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return;
  }
  if (child > 0) {
    ::close(pipe[1]);
    ExecWatcherProgram(child, pipe[0]);
    RunSaverWatcher(child, pipe[0], keeper);
  }
  ::close(pipe[0]);
  toWatcher = pipe[1];
  ::prctl(PR_SET_PDEATHSIG, SIGHUP);
  // The watcher may have gone before the line above took effect.
  if (::getppid() != watcher) ::raise(SIGHUP);
}

void TellWatcherLocked() { Tell(kLocked); }

void TellWatcherSettled() { Tell(kSettled); }

void TellWatcherCover(std::uint32_t cover) {
  if (toWatcher < 0) return;
  const char message[] = {kCover, static_cast<char>(cover >> 24), static_cast<char>(cover >> 16),
                          static_cast<char>(cover >> 8), static_cast<char>(cover)};
  [[maybe_unused]] ssize_t n = ::write(toWatcher, message, sizeof message);
}

}  // namespace kaleidra
