#pragma once
// SIGTERM and SIGHUP close the program's windows as a close from outside would, from inside the
// event loop: the handler only writes a byte to a pipe that the loop watches.

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace kaleidra {

class CloseSignals {
 public:
  explicit CloseSignals(std::function<void()> onClose);
  CloseSignals(const CloseSignals&) = delete;
  CloseSignals& operator=(const CloseSignals&) = delete;
  ~CloseSignals();

 private:
  std::function<void()> onClose_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace kaleidra
