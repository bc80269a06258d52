/*
 * Paints a Windows-style caption, border and close box inside a window's own rectangle and calls
 * the close function when a press and its release both fall on that box. The frame is a child
 * object and event filter of its window, so the window's paint, resize, title, activation and
 * mouse events pass through it first. Positions are worked out in 96-dpi pixels and converted by
 * one scale, used by the painting and the hit test alike, so the box drawn is the box clicked. Two
 * flags carry a press from one mouse event to the next.
 */
#include "platform/qt/drawn_frame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "platform/qt/qt_look.h"

namespace kaleidra {
namespace {

// The colours Windows paints a frame in under the test desktop's scheme, so that the two builds
// look alike side by side.
const QColor kLight(0xE3, 0xE3, 0xE3);
const QColor kHighlight(0xFF, 0xFF, 0xFF);
const QColor kFace(0xF5, 0xF5, 0xF5);
const QColor kShadow(0xA6, 0xA6, 0xA6);
const QColor kDarkShadow(0x6A, 0x6A, 0x6A);
const QColor kActiveCaption(0x32, 0x96, 0xFA);
const QColor kInactiveCaption(0x80, 0x80, 0x80);
const QColor kActiveCaptionText(0x00, 0x00, 0x00);
const QColor kInactiveCaptionText(0xC8, 0xC8, 0xC8);
const QColor kGlyphEdge(0xA0, 0xA0, 0xA0);

// In 96-dpi pixels. Margins and the painting both build on these, so the client area begins where
// the drawn frame ends.
constexpr int kBorder = 3;
constexpr int kCaptionHeight = 18;
constexpr QSize kCloseBoxSize(16, 14);

// A raised edge two pixels deep (light and highlight above and left, shadows below and right);
// sunken swaps them, as a pressed button shows.
void PaintEdge(QPainter& painter, const QRect& rect, bool sunken) {
  const QColor outerTopLeft = sunken ? kDarkShadow : kLight;
  const QColor innerTopLeft = sunken ? kShadow : kHighlight;
  const QColor innerBottomRight = sunken ? kHighlight : kShadow;
  const QColor outerBottomRight = sunken ? kLight : kDarkShadow;
  const QRect inner = rect.adjusted(1, 1, -1, -1);
  // Each fill leaves one row and one column of the fill before it showing. The last one covers the
  // whole inside with the face colour, so captions and glyphs must be drawn after this call.
  painter.fillRect(rect, outerBottomRight);
  painter.fillRect(rect.adjusted(0, 0, -1, -1), outerTopLeft);
  painter.fillRect(rect.adjusted(1, 1, -1, -1), innerBottomRight);
  painter.fillRect(inner.adjusted(0, 0, -1, -1), innerTopLeft);
  painter.fillRect(inner.adjusted(1, 1, -1, -1), kFace);
}

// The close box's cross, 8 x 8 pixels: '#' the glyph, '+' its grey edge.
constexpr const char* kCross[] = {
    "++....++", "+#+..+#+", ".+#++#+.", "..+##+..", "..+##+..", ".+#++#+.", "+#+..+#+", "++....++",
};

// The frame is drawn with a 96-dpi screen's metrics and shown at the desktop's scale, as the rest
// of a window of a program that is not DPI-aware.
double Scale() {
  // 15 twips per pixel is 96 dpi (1440 / 96). At 144 dpi a pixel has 10 twips and the scale is
  // 1.5.
  const double twipsPerPixel = QtScreen().twipsPerPixelX;
  return twipsPerPixel > 0 ? 15 / twipsPerPixel : 1;
}

int Scaled(int standardPixels, double scale) {
  return static_cast<int>(std::lround(standardPixels * scale));
}

QRect Scaled(const QRect& rect, double scale) {
  // Edges are rounded instead of widths, so that rectangles that touch still touch once scaled. At
  // 1.5, left 3 and width 3 give edges 5 and 9, a width of 4, where rounding the width itself
  // would give 5.
  const int left = Scaled(rect.left(), scale);
  const int top = Scaled(rect.top(), scale);
  return QRect(left, top, Scaled(rect.left() + rect.width(), scale) - left,
               Scaled(rect.top() + rect.height(), scale) - top);
}

QSize Standard(const QSize& size, double scale) {
  // Rounded up so that the frame, scaled back, reaches the window's last pixel: 101 pixels at 1.5
  // become 68, which cover 102, while 67 would end at 100.5.
  return QSize(static_cast<int>(std::ceil(size.width() / scale)),
               static_cast<int>(std::ceil(size.height() / scale)));
}

QRect StandardCloseBox(const QSize& window) {
  // In a window 200 wide the box starts at 200 - 3 - 2 - 16 = 179, two pixels inside the border.
  return QRect(QPoint(window.width() - kBorder - 2 - kCloseBoxSize.width(), kBorder + 2),
               kCloseBoxSize);
}

}  // namespace

DrawnFrame::DrawnFrame(QWidget& window, QWidget* client, bool icon, std::function<void()> close)
    : QObject(&window), window_(window), client_(client), icon_(icon), close_(std::move(close)) {
  window.installEventFilter(this);
  window.setMouseTracking(true);
  FitClient();
}

QMargins DrawnFrame::Margins() {
  const double scale = Scale();
  // The top is summed before scaling, as the drawing does: 22 pixels give 33 at 1.5, while scaling
  // 3, 18 and 1 separately would give 34.
  return QMargins(Scaled(kBorder, scale), Scaled(kBorder + kCaptionHeight + 1, scale),
                  Scaled(kBorder, scale), Scaled(kBorder, scale));
}

QRect DrawnFrame::CloseBox(const QSize& window) {
  const double scale = Scale();
  return Scaled(StandardCloseBox(Standard(window, scale)), scale);
}

void DrawnFrame::FitClient() {
  if (client_) client_->setGeometry(window_.rect() - Margins());
}

bool DrawnFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  switch (event->type()) {
    case QEvent::Paint:
      // The filter runs before the window's own paint handler, which still follows and draws over
      // the frame.
      Paint();
      return false;
    case QEvent::Resize:
      FitClient();
      return false;
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange:
      window_.update();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool over = CloseBox(window_.size()).contains(mouse->position().toPoint());
      if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // A left press off the box clears the flag, so dragging onto the box afterwards neither
        // sinks it nor closes the window.
        pressedOnClose_ = over;
      }
      const bool release = event->type() == QEvent::MouseButtonRelease;
      // While the press lasts, leaving the box raises it and coming back sinks it again; a release
      // raises it in either case.
      const bool sunken = pressedOnClose_ && over && !release;
      if (sunken != sunken_) {
        sunken_ = sunken;
        window_.update(CloseBox(window_.size()));
      }
      if (release && pressedOnClose_) {
        // Cleared before the call because the frame is deleted with its window. A release off the
        // box only drops the press.
        pressedOnClose_ = false;
        // The close may delete the window: nothing of it is touched afterwards.
        if (over) close_();
        return true;
      }
      return pressedOnClose_;
    }
    default:
      return false;
  }
}

void DrawnFrame::Paint() {
  QPainter painter(&window_);
  const double scale = Scale();
  painter.scale(scale, scale);
  const QRect all(QPoint(0, 0), Standard(window_.size(), scale));
  PaintEdge(painter, all, false);
  const bool active = window_.isActiveWindow();
  const QRect caption(kBorder, kBorder, all.width() - 2 * kBorder, kCaptionHeight);
  painter.fillRect(caption, active ? kActiveCaption : kInactiveCaption);
  painter.fillRect(QRect(caption.left(), caption.bottom() + 1, caption.width(), 1), kFace);
  int textLeft = caption.left() + 2;
  if (icon_) {
    painter.drawPixmap(QRect(caption.left() + 2, caption.top() + 1, 16, 16),
                       StoredPicture(Picture::ProgramIcon));
    // The icon's 16 pixels and a gap of 3: the title starts at 24 with an icon and at 5 without.
    textLeft += 19;
  }
  const QRect closeBox = StandardCloseBox(all.size());
  PaintCloseBox(painter, closeBox);
  // The window's font is already sized for the desktop's dpi: the title goes in device pixels.
  const QRect title(textLeft, caption.top(), closeBox.left() - textLeft - 2, caption.height());
  painter.resetTransform();
  painter.setPen(active ? kActiveCaptionText : kInactiveCaptionText);
  painter.setFont(window_.font());
  painter.drawText(Scaled(title, scale), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   window_.windowTitle());
}

void DrawnFrame::PaintCloseBox(QPainter& painter, const QRect& box) const {
  PaintEdge(painter, box, sunken_);
  // (16 - 8) / 2 = 4 and (14 - 8) / 2 = 3 centre the cross; a sunken box moves it one pixel right
  // and down.
  const QPoint glyph = box.topLeft() + QPoint(4, 3) + (sunken_ ? QPoint(1, 1) : QPoint());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const char pixel = kCross[y][x];
      if (pixel == '.') continue;
      painter.fillRect(QRect(glyph + QPoint(x, y), QSize(1, 1)),
                       pixel == '#' ? QColor(Qt::black) : kGlyphEdge);
    }
  }
}

}  // namespace kaleidra
