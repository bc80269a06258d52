#pragma once
// Every catchable signal that would end the process closes the program's windows as a close
// from outside would, from inside the event loop: the handler only writes a byte to a pipe that
// the loop watches (WakeFd), and the loop then calls Handle. A lost X connection takes the same
// close: Qt ends the process with exit() from inside the loop, and an exit handler closes the
// windows that are still loaded.

#include <csignal>
#include <functional>

namespace kaleidra {

inline constexpr int kTerminatingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1,
                                              SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ};

class CloseSignals {
 public:
  explicit CloseSignals(std::function<void()> onClose);
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;
  ~CloseSignals();

  // Readable once a signal has come; -1 when the pipe could not be made.
  int WakeFd() const;
  // Empties the pipe and runs the close.
  void Handle();

 private:
  std::function<void()> onClose_;
  bool installed_ = false;
};

}  // namespace kaleidra
