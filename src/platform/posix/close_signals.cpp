/*
 * Turns the terminating signals into bytes on a non-blocking pipe, so that the close callback runs
 * outside the signal handler. The pipe and the exit pointer are shared by the whole process, so
 * one object at a time may hold them.
 */
#include "platform/posix/close_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace kaleidra {
namespace {

int selfPipe[2] = {-1, -1};
// The close to run should the process be ended from inside the event loop.
std::function<void()>* closeOnExit = nullptr;

void OnCloseSignal(int) {
  // The signal may land between a failed call and its check of errno.
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a close that has not been handled yet.
  [[maybe_unused]] ssize_t n = ::write(selfPipe[1], &byte, 1);
  errno = saved;
}

void SetSignalHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kTerminatingSignals) sigaction(signal, &action, nullptr);
}

void CloseOnExit() {
  if (closeOnExit == nullptr) return;
  std::function<void()>* close = closeOnExit;
  closeOnExit = nullptr;
  (*close)();
}

}  // namespace

CloseSignals::CloseSignals(std::function<void()> onClose) : onClose_(std::move(onClose)) {
  // Static, so the exit handler is registered once however many objects are made.
  static const bool exitHandlerInstalled = std::atexit(&CloseOnExit) == 0;
  if (exitHandlerInstalled) closeOnExit = &onClose_;
  if (::pipe2(selfPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  installed_ = true;
  SetSignalHandler(&OnCloseSignal);
}

int CloseSignals::WakeFd() const { return installed_ ? selfPipe[0] : -1; }

void CloseSignals::Handle() {
  char bytes[64];
  // Signals that piled up are drained together and run one close.
  while (::read(selfPipe[0], bytes, sizeof bytes) > 0) {
  }
  onClose_();
}

CloseSignals::~CloseSignals() {
  closeOnExit = nullptr;
  if (!installed_) return;
  // Before the pipe closes, so no late signal writes to a closed descriptor.
  SetSignalHandler(SIG_DFL);
  ::close(selfPipe[0]);
  ::close(selfPipe[1]);
  selfPipe[0] = selfPipe[1] = -1;
}

}  // namespace kaleidra
