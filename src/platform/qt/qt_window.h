#pragma once
// One loaded window made from its layout: a top-level widget with its controls at absolute
// positions converted from twips, its timers, and the events it raises into the portable handlers.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/native_form.h"
#include "platform/forms.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_screen_hold.h"

namespace kaleidra {

class QtForms;

class QtWindow : public NativeForm, private QObject {
 public:
  QtWindow(const WindowLayout& layout, WindowEvents& events, bool aboveHeldScreen, QtForms& forms);
  ~QtWindow() override;

  NativeWindow Handle() const override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  TwipsRect Geometry() const override;
  void SetGeometry(const TwipsRect& rect) override;
  void SetMousePointer(MousePointer pointer) override;
  void SetLocked(bool locked) override;

  TwipsRect ControlGeometry(std::string_view control) const override;
  void SetControlGeometry(std::string_view control, const TwipsRect& rect) override;
  bool ControlVisible(std::string_view control) const override;
  void SetControlVisible(std::string_view control, bool visible) override;
  void SetControlEnabled(std::string_view control, bool enabled) override;
  void SetFocus(std::string_view control) override;
  int Value(std::string_view control) const override;
  void SetValue(std::string_view control, int value) override;
  std::string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::string_view text) override;
  void SetCaption(std::string_view control, std::string_view caption) override;
  DrawingSurface& Surface(std::string_view control) override;

  QWidget* Widget() const { return widget_; }
  // The widget is hidden, and deleted when events next run (it may be delivering the event
  // that closed it).
  void Close() override;
  bool Drained() const override { return widget_ == nullptr; }

  // A key or a mouse move that Qt delivered to one of this window's widgets.
  void DeliverKey(QWidget* receiver, int character, int keyCode);
  void DeliverMove(const QPointF& global);
  // The window manager's frame around the window was set or changed.
  void FrameExtentsChanged();
  // Above every window that is not topmost from now on; shown without being activated.
  void StayOnTop();
  // A window that holds the screen keeps it, when it closes, until a new saver holds it.
  void HandOverScreen() {
    if (screenHold_) screenHold_->HandOverWhenClosed();
  }
  void TakeActivation() override;
  // Inside another program's window that changed size: takes the size and raises Resize.
  void FollowHost(const QSize& size);
  // The window manager's frame, once it has said.
  std::optional<QMargins> KnownFrame() const { return frame_; }

 private:
  struct Control {
    const ControlLayout* layout = nullptr;
    QWidget* widget = nullptr;
    QTimer* timer = nullptr;
    std::unique_ptr<WidgetSurface> surface;
  };

  bool eventFilter(QObject* watched, QEvent* event) override;
  void BuildControls();
  void ConnectClicks(const Control& control);
  void ChainTabOrder();
  void FocusFirstControl();
  // Windows' title bar does nothing its layout leaves out; what a window manager did anyway is
  // undone (an iconified dialog without a minimise button is mapped again).
  void UndoRefusedState();
  void UndoSilentMaximise();
  bool FillsWorkArea() const;
  void PlaceAgain();
  void ApplyWindowLook();
  void DrawOwnFrame();
  void AskForFrame();
  void PlaceFrameCorner();
  void KeepFrameHints();
  QMargins FrameMargins() const;
  QSize FrameSize() const;
  void Place(QWidget* widget, const TwipsRect& rect, bool autoSize);
  const Control* Find(std::string_view name) const;
  Control* Find(std::string_view name);
  std::string_view ControlNameOf(QObject* object) const;

  QtForms& forms_;
  QWidget* widget_ = nullptr;
  // Where the controls are: the window itself, or inside the frame the program draws.
  QWidget* client_ = nullptr;
  std::vector<Control> controls_;
  std::unique_ptr<QtScreenHold> screenHold_;
  bool retired_ = false;
  // The window manager's frame (left, top, right, bottom), once it has said.
  std::optional<QMargins> frame_;
  std::optional<QPoint> placedAt_;
  // The frame the window was placed by before the window manager said.
  QMargins placedWith_;
  // An undone maximise: placed again when the window manager gives back the frame.
  bool placeWhenFramed_ = false;
  // The last size that did not fill the screen's work area, and the wait before a maximise that
  // nobody said is undone.
  QSize normalSize_;
  QTimer* silentMaximise_ = nullptr;
  double twipsPerPixelX_ = 15;
  double twipsPerPixelY_ = 15;
};

}  // namespace kaleidra
