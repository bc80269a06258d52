#pragma once
// The caption, border and close box Windows draws around a window with a fixed border, drawn by
// the program itself for windows that go past the window manager (above a held screen), where
// nothing else would frame them. Its close box acts as Windows' does: a press and a release on it.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QWidget;
class QPainter;

namespace kaleidra {

class DrawnFrame : public QObject {
 public:
  // The frame goes inside the window's own rectangle; `client`, when given, is kept just inside
  // it. With an icon the caption shows the program icon before the title, as a window with a
  // system menu does; a message box has none.
  DrawnFrame(QWidget& window, QWidget* client, bool icon, std::function<void()> close);

  // Border and caption around the client area: 3 pixels of border, an 18-pixel caption and the
  // line below it on a 96-dpi screen, scaled with the desktop as the window's client area is.
  static QMargins Margins();
  // Where the close box is in a window of that size.
  static QRect CloseBox(const QSize& window);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Paint();
  void PaintCloseBox(QPainter& painter, const QRect& box) const;
  void FitClient();

  QWidget& window_;
  QPointer<QWidget> client_;
  bool icon_;
  std::function<void()> close_;
  bool pressedOnClose_ = false;
  bool sunken_ = false;
};

}  // namespace kaleidra
