// kaleidra-watcher: the watcher of a locked saver as a program of its own, so that it keeps no
// copy of the libraries the saver loads. Only the saver's first process starts it, by exec.
// Usage: kaleidra-watcher SAVER_PID PIPE_FD PROGRAM_FD PROGRAM_PATH

#include <fcntl.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/posix/program_file.h"
#include "platform/posix/saver_watcher.h"
#include "platform/x11/x11_cover_keeper.h"

namespace {

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kaleidra;
  const std::optional<int> saver = argc == 5 ? Number(argv[1]) : std::nullopt;
  const std::optional<int> fromSaver = argc == 5 ? Number(argv[2]) : std::nullopt;
  const std::optional<int> programFile = argc == 5 ? Number(argv[3]) : std::nullopt;
  if (!saver || *saver == 0 || !fromSaver || !programFile) {
    std::fputs(
        "usage: kaleidra-watcher SAVER_PID PIPE_FD PROGRAM_FD PROGRAM_PATH (the saver starts it)\n",
        stderr);
    return 2;
  }
  // A saver started later must hold neither.
  ::fcntl(*fromSaver, F_SETFD, FD_CLOEXEC);
  AdoptProgramFile(argv[4], *programFile);
  X11CoverKeeper keeper;
  RunSaverWatcher(*saver, *fromSaver, &keeper);
}
