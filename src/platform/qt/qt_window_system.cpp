#include "platform/qt/qt_window_system.h"

#include <QApplication>
#include <QColorDialog>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/posix/program_file.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_look.h"

namespace kaleidra {
namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Runs a modal dialog and gives the keyboard back to the window that had it. Without a window
// manager (a bare X server) nobody else would, and the unlock dialog could not be typed into
// again after its wrong-password message.
template <typename Dialog>
auto RunModal(Dialog dialog) {
  const QPointer<QWidget> returnTo = QApplication::activeWindow();
  auto result = dialog();
  if (returnTo) returnTo->activateWindow();
  return result;
}

}  // namespace

std::string JoinedArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

QtWindowSystem::QtWindowSystem(QtForms& forms, std::string commandLine, X11Connection& x11)
    : forms_(forms), commandLine_(std::move(commandLine)), x11_(x11) {
  if (x11_.Connected()) {
    serverEvents_ = std::make_unique<QSocketNotifier>(x11_.FileDescriptor(), QSocketNotifier::Read);
    QObject::connect(serverEvents_.get(), &QSocketNotifier::activated, serverEvents_.get(),
                     [this] { TakeServerEvents(); });
  }
}

QtWindowSystem::~QtWindowSystem() {
  serverEvents_.reset();
  for (QWindow* host : hosts_) {
    // A window of ours still inside would go with its host; it is its widget's to delete.
    for (QWindow* child : host->findChildren<QWindow*>(Qt::FindDirectChildrenOnly)) {
      child->setParent(nullptr);
    }
    delete host;
  }
}

// As it was at start: after an upgrade, the path names the new program.
std::string QtWindowSystem::ModulePath() { return RecordedProgramPath(); }

std::string QtWindowSystem::ForegroundWindowClass() {
  const std::string className = x11_.ClassOf(x11_.ActiveWindow());
  TakeServerEvents();
  return className;
}

NativeWindow QtWindowSystem::FindWindowByTitle(std::string_view className, std::string_view title) {
  const std::uint32_t window = x11_.FindByClassAndTitle(className, title);
  TakeServerEvents();
  return window;
}

bool QtWindowSystem::WindowRect(NativeWindow window, PixelRect& rect) {
  const std::optional<PixelRect> found = x11_.Rect(window);
  TakeServerEvents();
  if (!found) return false;
  rect = *found;
  return true;
}

void QtWindowSystem::SetParentWindow(NativeWindow child, NativeWindow parent) {
  QtWindow* ours = forms_.FindByHandle(child);
  if (ours == nullptr) return;
  const std::string name(ours->Name());
  const std::optional<std::uint32_t> host = XWindowId(parent);
  const bool watched = host && x11_.WatchDestruction(*host);
  TakeServerEvents();
  if (!watched) return CloseLater(name);
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(*host));
  if (foreign == nullptr) return CloseLater(name);
  hosts_.push_back(foreign);
  ours->Widget()->windowHandle()->setParent(foreign);
  children_[*host] = name;
}

void QtWindowSystem::CloseLater(std::string name) {
  QTimer::singleShot(0, qApp, [this, name] { forms_.CloseFromOutside(name); });
}

void QtWindowSystem::TakeServerEvents() {
  const X11Connection::WatchedChanges changes = x11_.TakeChanges();
  for (const X11Connection::Resized& host : changes.resized) {
    const auto it = children_.find(host.window);
    if (it == children_.end()) continue;
    if (auto* ours = static_cast<QtWindow*>(forms_.Find(it->second))) {
      ours->FollowHost(QSize(host.width, host.height));
    }
  }
  for (std::uint32_t gone : changes.destroyed) {
    const auto it = children_.find(gone);
    if (it == children_.end()) continue;
    CloseLater(it->second);
    children_.erase(it);
  }
}

void QtWindowSystem::MakeTopmost(NativeWindow window) {
  QtWindow* ours = forms_.FindByHandle(window);
  if (ours != nullptr && ours->Widget() != nullptr) ours->StayOnTop();
}

// The saver covers the X screen, which may reach past every monitor (one removed with xrandr
// --delmonitor still shows its part of the screen).
ScreenMetrics QtWindowSystem::Screen() {
  ScreenMetrics metrics = QtScreen();
  if (const std::optional<PixelRect> root = x11_.RootRect()) metrics.allMonitors = *root;
  return metrics;
}

void QtWindowSystem::ShowMessageBox(std::string_view text, std::string_view title) {
  // Over a held screen the box goes past the window manager like the saver, and stays above the
  // window it answers (the unlock dialog).
  const bool screenHeld = forms_.ScreenHeld();
  RunModal([&] {
    RunMessageBox(Utf8(text), Utf8(title), screenHeld ? QApplication::activeWindow() : nullptr,
                  screenHeld);
    return 0;
  });
}

Colour QtWindowSystem::ChooseColour(Colour held) {
  const QColor picked = RunModal([held] { return QColorDialog::getColor(QtColour(held)); });
  return picked.isValid() ? ColourOf(picked) : held;
}

void QtWindowSystem::StartProcess(const std::string& program,
                                  const std::vector<std::string>& arguments) {
  constexpr int kTries = 3;
  constexpr auto kBetweenTries = std::chrono::milliseconds(100);
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    const int error = StartProgram(program, arguments);
    if (error == 0) break;
    std::fprintf(stderr, "kaleidra: could not start %s (%s)%s\n", program.c_str(),
                 std::strerror(error), attempt < kTries ? "; trying again" : "");
    if (attempt < kTries) std::this_thread::sleep_for(kBetweenTries);
  }
  // The only process the program starts is the saver that takes over from this one. Should it
  // not come, the held screen waits for it in vain and leaves the relaunch to the watcher.
  forms_.HandOverHeldScreen();
}

void QtWindowSystem::DoEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace kaleidra
