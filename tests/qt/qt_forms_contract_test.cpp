// The forms contract on Qt, with the events Qt delivers for a user's clicks, keys and closes.

#include <QPointer>
#include <QTest>
#include <QWindow>

#include "forms_contract.h"
#include "platform/qt/qt_forms.h"
#include "qt_test_app.h"

namespace kaleidra::forms_contract {
namespace {

class QtDriver {
 public:
  FormSet& Forms() { return forms_; }
  void Show(Window& window) {
    window.Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(window)));
    Settle();
  }
  void Hide(Window& window) {
    window.Hide();
    Settle();
  }
  void Click(Window& window, std::string_view control) {
    QTest::mouseClick(Control(window, control), Qt::LeftButton);
    Settle();
  }
  void CloseFromOutside(Window& window) {
    const QPointer<QWidget> widget = WidgetOf(window);
    widget->close();
    if (widget) widget->close();
    Settle();
  }
  void Key(Window& window, std::string_view control, KeyStroke key) {
    window.SetFocus(control);
    QTest::keyClick(Control(window, control), QtKey(key));
    Settle();
  }

 private:
  static QWidget* WidgetOf(Window& window) { return static_cast<QtWindow&>(window).Widget(); }
  static QWidget* Control(Window& window, std::string_view control) {
    return WidgetOf(window)->findChild<QWidget*>(QString::fromUtf8(control.data(), control.size()));
  }
  static Qt::Key QtKey(KeyStroke key) {
    if (key.keyCode == kEnter.keyCode) return Qt::Key_Return;
    if (key.keyCode == kEscape.keyCode) return Qt::Key_Escape;
    return static_cast<Qt::Key>(Qt::Key_A + (key.keyCode - 'A'));
  }
  // What the event loop would run next, deferred deletes included; then the window that the
  // forms call active must be Qt's active window, with the window system's focus. X reports a
  // focus a while after it was asked for: waiting for it also keeps a late report out of the
  // next step.
  void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const NativeForm* active = forms_.Active();
    if (active == nullptr) return;
    QWidget* widget = static_cast<const QtWindow*>(active)->Widget();
    EXPECT_TRUE(QTest::qWaitFor(
        [widget] {
          return QApplication::activeWindow() == widget &&
                 QGuiApplication::focusWindow() == widget->windowHandle();
        },
        2000))
        << active->Name() << " is active for the forms but not for the window system";
  }

  QApplication& app_ = TestApplication();  // before the forms, which filter its events
  QtForms forms_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FormsContract, QtDriver);

}  // namespace
}  // namespace kaleidra::forms_contract
