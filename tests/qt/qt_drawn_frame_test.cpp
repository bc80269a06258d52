// The frame the program draws around a window past the window manager: where its parts are, and
// a close box that closes only as Windows' does, on a press and a release both on it.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "platform/qt/drawn_frame.h"
#include "qt_test_app.h"

namespace kaleidra {
namespace {

struct Framed {
  Framed() {
    window.resize(240, 123);
    new DrawnFrame(window, client, true, [this] { ++closes; });
    window.show();
  }
  QWidget window;
  QWidget* client = new QWidget(&window);
  int closes = 0;
};

TEST(DrawnFrame, TheClientSitsInsideTheBorderAndTheCaption) {
  TestApplication();
  Framed framed;
  EXPECT_EQ(framed.client->geometry(), QRect(3, 22, 234, 98));
  framed.window.resize(300, 200);
  EXPECT_EQ(framed.client->geometry(), QRect(3, 22, 294, 175));
  EXPECT_EQ(DrawnFrame::CloseBox(QSize(240, 123)), QRect(219, 5, 16, 14));

  const QImage shown = framed.window.grab().toImage();
  EXPECT_EQ(shown.pixelColor(0, 0), QColor(0xE3, 0xE3, 0xE3));  // the raised edge
  EXPECT_EQ(shown.pixelColor(299, 199), QColor(0x6A, 0x6A, 0x6A));
  const QRect box = DrawnFrame::CloseBox(framed.window.size());
  // The cross's two strokes meet in the middle of the box.
  EXPECT_EQ(shown.pixelColor(box.left() + 7, box.top() + 6), QColor(Qt::black));
  EXPECT_EQ(shown.pixelColor(box.left() + 2, box.top() + 6), QColor(0xF5, 0xF5, 0xF5));
}

TEST(DrawnFrame, TheCloseBoxClosesOnAPressAndAReleaseOnIt) {
  TestApplication();
  const QPoint onBox = DrawnFrame::CloseBox(QSize(240, 123)).center();
  const QPoint onCaption(60, 12);
  const struct {
    const char* what;
    QPoint press, release;
    int closes;
  } cases[] = {
      {"press and release on the box", onBox, onBox, 1},
      {"pressed on the box, let go on the caption", onBox, onCaption, 0},
      {"pressed on the caption, let go on the box", onCaption, onBox, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Framed framed;
    QTest::mousePress(&framed.window, Qt::LeftButton, {}, c.press);
    QTest::mouseMove(&framed.window, c.release);
    QTest::mouseRelease(&framed.window, Qt::LeftButton, {}, c.release);
    EXPECT_EQ(framed.closes, c.closes);
  }
}

}  // namespace
}  // namespace kaleidra
