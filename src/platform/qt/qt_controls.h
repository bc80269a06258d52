#pragma once
// The widgets the layouts' controls become, and the drawing surface a picture box shows.

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/layout.h"
#include "platform/raster/raster_surface.h"

namespace kaleidra {

// A picture box: its back colour, its stored picture at the top-left, and over them the
// software surface once the program draws on it. A box that paints at 96 dpi has a surface of
// its own size in 96-dpi pixels, shown stretched over the box by nearest pixel.
class PictureBoxWidget : public QWidget {
 public:
  PictureBoxWidget(const ControlLayout& layout, QWidget* parent);
  void SetSurface(const RasterSurface* surface) { surface_ = surface; }
  // A box sized to its picture takes the picture's size.
  QSize sizeHint() const override;
  bool PaintsAtStandardDpi() const { return paintsAtStandardDpi_; }
  // The size its surface should have: its own, or the one its window gave it at 96 dpi.
  QSize SurfaceSize() const { return standardSize_.value_or(size()); }
  void SetStandardSize(QSize size) { standardSize_ = size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  bool border_;
  bool paintsAtStandardDpi_;
  std::optional<QSize> standardSize_;
  const RasterSurface* surface_ = nullptr;
};

// An image that stretches its picture to its own size by nearest pixel, as Windows does: never
// smoothed, so that no colour appears that the picture does not have.
class StretchedImageWidget : public QFrame {
 public:
  StretchedImageWidget(const QPixmap& picture, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QImage stretched_;  // the picture at the size it was last shown
};

// A check box that the program may set grey (value 2); a user's click only ever ticks or clears.
// As on Windows, a click anywhere on the control counts, not only on its box and text.
class CheckBoxWidget : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override;
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

class OptionButtonWidget : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

// A frame as Windows draws it: one line around the controls, its caption on the top line.
class FrameWidget : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The drawing surface of a picture box: the software surface, sized to the box's surface size, and
// a repaint of the box when the painting is presented. The box is painted when events next run. The
// surface may outlive its box (a window's widgets go before the window's own record of them).
class WidgetSurface : public DrawingSurface {
 public:
  explicit WidgetSurface(PictureBoxWidget& box);
  ~WidgetSurface() override;
  // A new size starts a new, black surface.
  void FitToBox();

  int Width() const override { return raster_->Width(); }
  int Height() const override { return raster_->Height(); }
  void Clear() override { raster_->Clear(); }
  void SetForeColour(Colour colour) override { raster_->SetForeColour(colour); }
  Brush CreateSolidBrush(Colour colour) override { return raster_->CreateSolidBrush(colour); }
  Brush SelectObject(Brush brush) override { return raster_->SelectObject(brush); }
  void Polygon(const Point (&points)[6]) override { raster_->Polygon(points); }
  void DeleteObject(Brush brush) override { raster_->DeleteObject(brush); }
  void Present() override { Repaint(); }

  const RasterSurface& Raster() const { return *raster_; }

 private:
  void Repaint();

  QPointer<PictureBoxWidget> box_;
  std::unique_ptr<RasterSurface> raster_;
};

// The widget of one control, in its design state except for geometry, which the window sets.
QWidget* CreateControlWidget(const ControlLayout& layout, QWidget* parent);

}  // namespace kaleidra
