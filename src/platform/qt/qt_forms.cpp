#include "platform/qt/qt_forms.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace kaleidra {
namespace {

// Windows' virtual key codes, which the portable handlers compare with.
int VirtualKeyCode(const QKeyEvent& key) {
  const int k = key.key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 0x70 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    case Qt::Key_Shift:
      return 0x10;
    case Qt::Key_Control:
      return 0x11;
    case Qt::Key_Alt:
      return 0x12;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_PageUp:
      return 0x21;
    case Qt::Key_PageDown:
      return 0x22;
    case Qt::Key_End:
      return 0x23;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_Left:
      return 0x25;
    case Qt::Key_Up:
      return 0x26;
    case Qt::Key_Right:
      return 0x27;
    case Qt::Key_Down:
      return 0x28;
    case Qt::Key_Insert:
      return 0x2D;
    case Qt::Key_Delete:
      return 0x2E;
    default:
      return 0;
  }
}

// The character a key produces on Windows (Enter 13, Esc 27, Backspace 8, Ctrl+A 1), or 0 for a
// key that raises no key press there, whatever text X11 puts with it.
int CharacterOf(const QKeyEvent& key) {
  // Alt with a key is a menu shortcut (a system character), never a typed one.
  if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return 0;
  const bool ctrl = key.modifiers() & Qt::ControlModifier;
  if (ctrl && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) return 1 + (key.key() - Qt::Key_A);
  switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab moves the focus between controls and types nothing.
      return 0;
    default:
      break;
  }
  const QString text = key.text();
  if (ctrl || text.isEmpty()) return 0;
  // Delete's 0x7F and the other control codes come from no key on Windows.
  const char16_t first = text.at(0).unicode();
  return first < 0x20 || first == 0x7F ? 0 : first;
}

}  // namespace

QtForms::QtForms() : FormSet(static_cast<NativeWindowFactory&>(*this)) {
  qApp->installEventFilter(this);
}

QtForms::~QtForms() { Shutdown(); }

void QtForms::Shutdown() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  FreeAll();
}

std::unique_ptr<NativeForm> QtForms::MakeForm(const WindowLayout& layout, WindowEvents& events,
                                              bool aboveHeldScreen) {
  return std::make_unique<QtWindow>(layout, events, aboveHeldScreen, *this);
}

std::vector<QtWindow*> QtForms::Windows() const {
  std::vector<QtWindow*> windows;
  for (NativeForm* window : Loaded()) windows.push_back(static_cast<QtWindow*>(window));
  return windows;
}

void QtForms::HandOverHeldScreen() {
  for (QtWindow* window : Windows()) window->HandOverScreen();
}

QtWindow* QtForms::FindByHandle(NativeWindow handle) {
  for (QtWindow* window : Windows()) {
    QWidget* widget = window->Widget();
    if (widget == nullptr) continue;
    // A handle taken before Qt replaced the native window still names the window.
    const QWindow* native = widget->windowHandle();
    if (static_cast<NativeWindow>(widget->winId()) == handle ||
        (native != nullptr && static_cast<NativeWindow>(native->winId()) == handle)) {
      return window;
    }
  }
  return nullptr;
}

// quit() did not end the loop from inside a nested handler; exit() does.
void QtForms::Quit() { QCoreApplication::exit(0); }

bool QtForms::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* receiver = static_cast<QWidget*>(watched);
  // Qt hands an unused key on to the parents; each key counts once, where it was first sent.
  QWidget* first =
      QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : receiver->window();
  if (receiver != first) return false;
  // Whatever a handler unloads in here stays alive until the filter has returned.
  const Call call(*this);
  for (QtWindow* window : Windows()) {
    if (window->Widget() == receiver->window()) {
      const auto* key = static_cast<QKeyEvent*>(event);
      window->DeliverKey(receiver, CharacterOf(*key), VirtualKeyCode(*key));
      break;
    }
  }
  return false;
}

}  // namespace kaleidra
