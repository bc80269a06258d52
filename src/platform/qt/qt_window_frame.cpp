// The window's frame and its place on the screen: the frame the window manager gives it (asked
// for before mapping, or taken when it arrives late), the frame the program draws past the
// window manager, placement by outer edges, and what is undone when a window manager minimises,
// maximises a window whose layout has no button for it.

#include <QScreen>
#include <QTimer>

#include "platform/qt/drawn_frame.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_x11.h"
#include "platform/twips.h"

namespace kaleidra {
namespace {

// How long a window manager that maximises may take to say so after the new size.
constexpr int kStateWaitMs = 150;

// What the frame offers, as the layout says: Windows' caption buttons and border as Motif
// functions and decorations.
MotifHints MotifHintsOf(const WindowLayout& layout) {
  enum : std::uint32_t { kResize = 2, kMove = 4, kMinimise = 8, kMaximise = 16, kClose = 32 };
  enum : std::uint32_t {
    kBorder = 2,
    kResizeHandles = 4,
    kTitle = 8,
    kMenu = 16,
    kMinimiseButton = 32,
    kMaximiseButton = 64
  };
  MotifHints hints{kMove, kBorder | kTitle};
  if (layout.border == Border::Sizable) {
    hints.functions |= kResize;
    hints.decorations |= kResizeHandles;
  }
  if (!layout.controlBox) return hints;
  hints.functions |= kClose;
  hints.decorations |= kMenu;
  if (layout.minButton) {
    hints.functions |= kMinimise;
    hints.decorations |= kMinimiseButton;
  }
  if (layout.maxButton) {
    hints.functions |= kMaximise;
    hints.decorations |= kMaximiseButton;
  }
  return hints;
}

}  // namespace

// Past the window manager nothing else frames the window; the frame is part of the window, so
// the window manager's frame around it is none.
void QtWindow::DrawOwnFrame() {
  client_ = new QWidget(widget_);
  client_->setObjectName(widget_->objectName());
  client_->setMouseTracking(true);
  client_->installEventFilter(this);
  client_->setAttribute(Qt::WA_NoMousePropagation);
  new DrawnFrame(*widget_, client_, Layout().controlBox, [this] {
    if (!retired_) forms_.CloseFromOutside(Name());
  });
  frame_ = QMargins();
}

// Before the window is mapped, so that the program places it by its outer edges from the start.
void QtWindow::AskForFrame() {
  SetMotifHints(*widget_, MotifHintsOf(Layout()));
  if (const std::optional<QMargins> extents = RequestFrameExtents(*widget_)) {
    frame_ = *extents;
  }
}

void QtWindow::FrameExtentsChanged() {
  if (widget_ == nullptr) return;
  const std::optional<QMargins> extents = FrameExtents(*widget_);
  if (!extents || extents == frame_) return;
  const bool late = !frame_.has_value();
  frame_ = extents;
  const bool restored = !(widget_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
  if (placeWhenFramed_ && restored && placedAt_) {
    placeWhenFramed_ = false;
    return PlaceFrameCorner();
  }
  if (!late || !placedAt_) return;
  // Placed while the frame was unknown (a window manager that tells it only after mapping), it
  // moves once: placed by its inner size, it keeps its centre; placed by the frame of another
  // window of ours, which this window manager draws alike, it keeps its corner.
  if (placedWith_.isNull()) {
    *placedAt_ -=
        QPoint((frame_->left() + frame_->right()) / 2, (frame_->top() + frame_->bottom()) / 2);
  }
  PlaceFrameCorner();
}

// As Windows places a window: by the frame's top-left corner. Once the frame is known the client
// area goes just inside it, which the window manager keeps exactly (static gravity).
void QtWindow::PlaceFrameCorner() {
  const QMargins frame = frame_.value_or(placedWith_);
  if (frame_ || !frame.isNull()) {
    widget_->setGeometry(QRect(*placedAt_ + QPoint(frame.left(), frame.top()), widget_->size()));
  } else {
    widget_->move(*placedAt_);
  }
}

// Qt writes its own frame hints again when it shows a window whose flags have changed.
void QtWindow::KeepFrameHints() {
  if (Layout().border != Border::None) SetMotifHints(*widget_, MotifHintsOf(Layout()));
}

// The window manager's frame once it has said; before that what Qt knows of it, or else the frame
// the window manager gave another window of ours.
QMargins QtWindow::FrameMargins() const {
  if (Layout().border == Border::None) return QMargins();
  if (frame_) return *frame_;
  const QRect inner = widget_->geometry();
  const QRect outer = widget_->frameGeometry();
  const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (!known.isNull()) return known;
  return forms_.FrameSeen().value_or(QMargins());
}

QSize QtWindow::FrameSize() const {
  const QMargins frame = FrameMargins();
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

void QtWindow::UndoRefusedState() {
  if (screenHold_) return;
  Qt::WindowStates refused;
  if (!Layout().controlBox || !Layout().minButton) refused |= Qt::WindowMinimized;
  if (!Layout().maximised && (!Layout().controlBox || !Layout().maxButton)) {
    refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
  }
  const Qt::WindowStates state = widget_->windowState();
  if (!(state & refused)) return;
  // After the event, which Qt is still delivering.
  QTimer::singleShot(0, widget_, [this, keep = state & ~refused] {
    if (retired_) return;
    widget_->setWindowState(keep);
    widget_->show();
    PlaceAgain();
  });
}

// Back where the program put it, by the frame the window manager gives it once it is restored,
// or by the frame it has once things have settled.
void QtWindow::PlaceAgain() {
  if (!placedAt_) return;
  placeWhenFramed_ = true;
  // The frame it has now may still be the maximised one; a window manager that keeps the frame
  // as it was says nothing more.
  QTimer::singleShot(kStateWaitMs, widget_, [this] {
    if (!retired_) PlaceFrameCorner();
  });
}

// Nearly as wide or as high as the screen's work area (which a window manager may not tell: then
// the screen), in a jump from the last size that was not, as no drag of a border makes.
bool QtWindow::FillsWorkArea() const {
  const QScreen* screen = widget_->screen();
  if (screen == nullptr || !normalSize_.isValid()) return false;
  const QSize area = screen->availableGeometry().size();
  const QSize outer = widget_->size() + FrameSize();
  const QSize grown = widget_->size() - normalSize_;
  const auto fills = [](int outerSide, int grownBy, int areaSide) {
    return outerSide * 10 >= areaSide * 9 && grownBy * 4 >= areaSide;
  };
  return fills(outer.width(), grown.width(), area.width()) ||
         fills(outer.height(), grown.height(), area.height());
}

void QtWindow::UndoSilentMaximise() {
  if (Layout().border == Border::None || (Layout().controlBox && Layout().maxButton)) return;
  if (!FillsWorkArea()) {
    normalSize_ = widget_->size();
    return;
  }
  if (silentMaximise_ == nullptr) {
    silentMaximise_ = new QTimer(widget_);
    silentMaximise_->setSingleShot(true);
    silentMaximise_->setInterval(kStateWaitMs);
    QObject::connect(silentMaximise_, &QTimer::timeout, widget_, [this] {
      const bool said = widget_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
      if (retired_ || said || !FillsWorkArea()) return;
      // Told, or the window manager would keep the window at its maximised height.
      RequestUnmaximise(*widget_);
      widget_->resize(normalSize_);
      PlaceAgain();
    });
  }
  silentMaximise_->start();
}

TwipsRect QtWindow::Geometry() const {
  if (widget_ == nullptr) return {};
  const QMargins frame = FrameMargins();
  const QPoint corner = widget_->geometry().topLeft() - QPoint(frame.left(), frame.top());
  const QRect outer(corner, widget_->size() + FrameSize());
  return {outer.x() * twipsPerPixelX_, outer.y() * twipsPerPixelY_, outer.width() * twipsPerPixelX_,
          outer.height() * twipsPerPixelY_};
}

void QtWindow::SetGeometry(const TwipsRect& rect) {
  if (widget_ == nullptr) return;
  // Past the window manager there is no frame, and the lock keeps the window where it is put.
  if (screenHold_) {
    return screenHold_->Cover(QRect(
        TwipsToPixels(rect.left, twipsPerPixelX_), TwipsToPixels(rect.top, twipsPerPixelY_),
        TwipsToPixels(rect.width, twipsPerPixelX_), TwipsToPixels(rect.height, twipsPerPixelY_)));
  }
  const QSize client = QSize(TwipsToPixels(rect.width, twipsPerPixelX_),
                             TwipsToPixels(rect.height, twipsPerPixelY_)) -
                       FrameSize();
  placedAt_ =
      QPoint(TwipsToPixels(rect.left, twipsPerPixelX_), TwipsToPixels(rect.top, twipsPerPixelY_));
  placedWith_ = FrameMargins();
  if (Layout().border == Border::Sizable) {
    widget_->resize(client.expandedTo(QSize(0, 0)));
  } else {
    widget_->setFixedSize(client.expandedTo(QSize(0, 0)));
  }
  PlaceFrameCorner();
}

}  // namespace kaleidra
