#include "platform/qt/message_box.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <optional>

#include "platform/qt/drawn_frame.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_x11.h"

namespace kaleidra {
namespace {

// A message box is laid out only when it is shown: it is centred then, before it is mapped.
class CentredMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  // The frame around the box, where the window manager draws it; none when it is drawn inside.
  std::optional<QMargins> frame;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QMargins around = frame.value_or(QMargins());
    const QSize outer = size().grownBy(around);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect monitor = screen->geometry();
    const QPoint corner = monitor.topLeft() + QPoint((monitor.width() - outer.width()) / 2,
                                                     (monitor.height() - outer.height()) / 2);
    setGeometry(QRect(corner + QPoint(around.left(), around.top()), size()));
  }
};

}  // namespace

void RunMessageBox(const QString& text, const QString& title, QWidget* over,
                   bool pastWindowManager) {
  CentredMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, over);
  box.setWindowIcon(ProgramIcon());
  // Above the saver, which stays above everything else.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (pastWindowManager) {
    box.setWindowFlag(Qt::X11BypassWindowManagerHint, true);
    box.setWindowFlag(Qt::FramelessWindowHint, true);
    box.setContentsMargins(DrawnFrame::Margins());
    // Windows' close box of a box with only OK answers OK.
    new DrawnFrame(box, nullptr, false, [&box] { box.close(); });
  } else {
    box.winId();
    box.frame = RequestFrameExtents(box);
  }
  box.exec();
}

}  // namespace kaleidra
