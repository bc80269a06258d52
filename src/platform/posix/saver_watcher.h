#pragma once
// A locked saver survives SIGKILL: before anything connects to the X server, a saver run forks.
// The parent becomes a small watcher: it execs the program kaleidra-watcher beside the program
// (or in libexec/kaleidra), so that it keeps no copy of what the saver loads, or stays as it is
// where there is none; the child goes on as the saver.
// When a saver that said it is locked dies without saying its end is settled, the watcher
// starts a new saver with "/S /G", the program's file of the start even if an upgrade replaced or
// removed it, and keeps trying, saying so on standard error, until one starts. The watcher passes
// every terminating signal it gets on to the saver and ends with the saver's exit status, so that
// whoever started the program sees one process. If the watcher itself dies, the saver gets SIGHUP
// and closes as from outside: a locked one starts a new saver (with a watcher of its own) on the
// way out.

#include <sys/types.h>

#include <cstdint>

#include "platform/cover_keeper.h"

namespace kaleidra {

// In a saver run, call first in main. Returns in the saver; the watcher never returns. The
// watcher uses the keeper, if any, for the moments between a saver's death and its successor.
void StartSaverWatcher(CoverKeeper* keeper);
// The watcher of the saver that runs as process saver and speaks on the pipe fromSaver.
[[noreturn]] void RunSaverWatcher(pid_t saver, int fromSaver, CoverKeeper* keeper);
// The saver's lock is on: from now on only a settled end keeps the watcher from relaunching.
void TellWatcherLocked();
// The window beneath the saver's that the server keeps when the saver dies.
void TellWatcherCover(std::uint32_t cover);
// The saver's window has closed through its QueryUnload, which made any relaunch the lock asked
// for: whatever becomes of this process now, the watcher starts nothing.
void TellWatcherSettled();

}  // namespace kaleidra
