/*
 * Turns control layouts into Qt widgets and paints picture boxes, stretched images and frames
 * itself. Creation picks a widget by the control's kind, then applies the name, font, colours,
 * focus rule and state common to all kinds. A picture box shows a raster that a WidgetSurface
 * owns: the box holds only a bare pointer, which the surface sets, replaces on a change of size
 * and clears when it goes. The surface in turn watches the box through a guarded pointer, so
 * either may be destroyed first.
 */
#include "platform/qt/qt_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <limits>

#include "platform/qt/qt_look.h"
#include "platform/raster/stretch.h"

namespace kaleidra {
namespace {

QString Utf8(std::string_view text) {
  // The length is passed because a string_view need not end in a zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void ApplyColours(const ControlLayout& layout, QWidget& widget) {
  QPalette palette = widget.palette();
  if (layout.foreColour) {
    // Widget kinds read their text colour from different palette roles, so all three are set. A
    // picture box also draws its border in WindowText.
    const QColor fore = QtColour(*layout.foreColour);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::Text, fore);
  }
  if (layout.backColour) {
    palette.setColor(QPalette::Window, QtColour(*layout.backColour));
    // Without this a plain child widget leaves its background unfilled, and the parent would show
    // through instead of the colour.
    widget.setAutoFillBackground(true);
  }
  widget.setPalette(palette);
}

QWidget* CreateImage(const ControlLayout& layout, QWidget* parent) {
  QFrame* frame = nullptr;
  if (layout.stretch) {
    frame = new StretchedImageWidget(StoredPicture(layout.picture), parent);
  } else {
    auto* image = new QLabel(parent);
    image->setPixmap(StoredPicture(layout.picture));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame = image;
  }
  // Both branches yield a QFrame, so one line gives either its border.
  if (layout.border) frame->setFrameStyle(QFrame::Box | QFrame::Plain);
  return frame;
}

QWidget* CreateTextBox(const ControlLayout& layout, QWidget* parent) {
  auto* box = new QLineEdit(Utf8(layout.caption), parent);
  // The program's text boxes have no length limit; Qt's default would cut at 32767.
  box->setMaxLength(std::numeric_limits<int>::max());
  if (layout.masked) box->setEchoMode(QLineEdit::Password);
  return box;
}

QWidget* CreateBare(const ControlLayout& layout, QWidget* parent) {
  switch (layout.kind) {
    case ControlKind::PictureBox:
      return new PictureBoxWidget(layout, parent);
    case ControlKind::Image:
      return CreateImage(layout, parent);
    case ControlKind::Label:
      return new QLabel(Utf8(layout.caption), parent);
    case ControlKind::TextBox:
      return CreateTextBox(layout, parent);
    case ControlKind::Button:
      return new QPushButton(Utf8(layout.caption), parent);
    case ControlKind::CheckBox:
      return new CheckBoxWidget(Utf8(layout.caption), parent);
    case ControlKind::OptionButton:
      return new OptionButtonWidget(Utf8(layout.caption), parent);
    case ControlKind::Frame:
      return new FrameWidget(Utf8(layout.caption), parent);
    // A timer has nothing to show, so CreateControlWidget returns null for it as well.
    case ControlKind::Timer:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

PictureBoxWidget::PictureBoxWidget(const ControlLayout& layout, QWidget* parent)
    : QWidget(parent),
      picture_(StoredPicture(layout.picture)),
      border_(layout.border),
      paintsAtStandardDpi_(layout.paintsAtStandardDpi) {}

QSize PictureBoxWidget::sizeHint() const {
  return picture_.isNull() ? QWidget::sizeHint() : picture_.size();
}

void PictureBoxWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (surface_ != nullptr && surface_->Width() > 0 && surface_->Height() > 0) {
    // The surface's pixels are 0x00RRGGBB, which RGB32 reads as opaque.
    std::span<const std::uint32_t> pixels = surface_->Pixels();
    QSize shown(surface_->Width(), surface_->Height());
    // Declared out here because the QImage below borrows its pixels without copying: the vector
    // must live until drawImage is done.
    std::vector<std::uint32_t> stretched;
    if (shown != size() && !size().isEmpty()) {
      // The pick of pixels GDI's StretchBlt makes: a scale of 2 doubles each pixel exactly.
      stretched = StretchNearest(pixels, shown.width(), shown.height(), width(), height());
      pixels = stretched;
      shown = size();
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), shown.width(), shown.height(),
                       shown.width() * 4, QImage::Format_RGB32);
    painter.drawImage(0, 0, image);
  } else if (!picture_.isNull()) {
    painter.drawPixmap(0, 0, picture_);
  }
  if (border_) {
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past the rectangle's size, hence the -1: in a box 100
    // wide it covers columns 0 to 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

StretchedImageWidget::StretchedImageWidget(const QPixmap& picture, QWidget* parent)
    : QFrame(parent), picture_(picture.toImage().convertToFormat(QImage::Format_RGB32)) {}

void StretchedImageWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  const QRect area = contentsRect();
  if (area.isEmpty()) return;
  // Stretching is done once per size, and later paints reuse the result. RGB32 rows are four bytes
  // a pixel with no padding, so the picture can be read as one run of width x height pixels.
  if (stretched_.size() != area.size()) {
    // The same pick of pixels as every other stretch of the program's pictures.
    const std::span<const std::uint32_t> source(
        reinterpret_cast<const std::uint32_t*>(picture_.constBits()),
        static_cast<std::size_t>(picture_.width()) * static_cast<std::size_t>(picture_.height()));
    const std::vector<std::uint32_t> pixels =
        StretchNearest(source, picture_.width(), picture_.height(), area.width(), area.height());
    // The image built on the vector only borrows its memory, which is freed at the end of this
    // block; copy() gives stretched_ pixels of its own.
    stretched_ = QImage(reinterpret_cast<const uchar*>(pixels.data()), area.width(), area.height(),
                        area.width() * 4, QImage::Format_RGB32)
                     .copy();
  }
  QPainter(this).drawImage(area.topLeft(), stretched_);
}

void FrameWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QFontMetrics metrics(font());
  // The line runs through the middle of the caption's line of text.
  const int lineY = metrics.height() / 2;
  constexpr int kCaptionLeft = 9;
  constexpr int kGap = 2;
  // With a text height of 16 the line starts at y = 8 and the rectangle is height() - 9 high,
  // which puts its lower edge on the widget's last row.
  const QRect line(0, lineY, width() - 1, height() - 1 - lineY);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(line);
  if (title().isEmpty()) return;
  const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
  // Breaks the line behind the caption, so it has to come after drawRect and before the text.
  painter.fillRect(caption.adjusted(-kGap, 0, kGap, 0), palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title());
}

void CheckBoxWidget::nextCheckState() {
  // Grey counts as set: once the third state is off, checkState() reports it as checked and the
  // click clears it. After that, clicks alternate between ticked and clear.
  setTristate(false);
  setChecked(checkState() == Qt::Unchecked);
}

WidgetSurface::WidgetSurface(PictureBoxWidget& box)
    : box_(&box),
      raster_(
          std::make_unique<RasterSurface>(box.SurfaceSize().width(), box.SurfaceSize().height())) {
  box.SetSurface(raster_.get());
}

WidgetSurface::~WidgetSurface() {
  // A box that is still there must not keep a pointer to the raster about to be freed.
  if (box_) box_->SetSurface(nullptr);
}

void WidgetSurface::FitToBox() {
  if (!box_) return;
  const QSize size = box_->SurfaceSize();
  // An unchanged size keeps the raster and what is drawn on it.
  if (raster_->Width() == size.width() && raster_->Height() == size.height()) return;
  // This frees the raster the box still points at, so the next line must follow before any event
  // can paint the box. References taken earlier from Raster() end here too.
  raster_ = std::make_unique<RasterSurface>(size.width(), size.height());
  box_->SetSurface(raster_.get());
  Repaint();
}

void WidgetSurface::Repaint() {
  if (box_) box_->update();
}

QWidget* CreateControlWidget(const ControlLayout& layout, QWidget* parent) {
  QWidget* widget = CreateBare(layout, parent);
  if (widget == nullptr) return nullptr;
  widget->setObjectName(Utf8(layout.name));
  widget->setFont(FontOf(layout.font));
  ApplyColours(layout, *widget);
  // A negative tab index keeps even a focusable kind from taking the focus, by Tab or by click.
  widget->setFocusPolicy(TakesFocus(layout.kind) && layout.tabIndex >= 0 ? Qt::StrongFocus
                                                                         : Qt::NoFocus);
  widget->setMouseTracking(true);
  widget->setEnabled(layout.enabled);
  // Under a parent not yet shown, true only lets the widget appear along with it, while false
  // keeps it hidden even then.
  widget->setVisible(layout.visible);
  return widget;
}

}  // namespace kaleidra
