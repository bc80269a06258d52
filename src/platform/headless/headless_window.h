#pragma once
// One loaded window of the headless backend: the state a real window would show, all of it
// readable by tests. HeadlessForms creates, shows and unloads it and delivers its events.
//
// Geometry is in twips. The outer size is the client size plus fixed decorations by border
// style, at the screen's twips per pixel when the window loads:
//   Border::None         + 0 x 0 pixels
//   Border::FixedSingle  + 6 x 25 pixels (3-pixel frame on each side, 19-pixel caption bar)
//   Border::Sizable      + 8 x 27 pixels (4-pixel frame on each side, 19-pixel caption bar)
// A new window stands at 0, 0. A maximised window covers the screen whatever geometry it is
// given; NormalGeometry() keeps what was set. Negative sizes are taken as 0.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/native_form.h"
#include "platform/forms.h"
#include "platform/layout.h"
#include "platform/raster/raster_surface.h"
#include "platform/window_system.h"

namespace kaleidra {

class HeadlessForms;

// A picture box's software surface and what the screen would show of it: the pixels as they
// were at the last Present, black before the first.
class ShownSurface final : public RasterSurface {
 public:
  ShownSurface(int width, int height);
  void Present() override;
  std::span<const std::uint32_t> Shown() const { return shown_; }
  int Presents() const { return presents_; }

 private:
  std::vector<std::uint32_t> shown_;
  int presents_ = 0;
};

class HeadlessWindow final : public NativeForm {
 public:
  HeadlessWindow(HeadlessForms& forms, const WindowLayout& layout, WindowEvents& events,
                 bool aboveHeldScreen, NativeWindow handle, const ScreenMetrics& screen,
                 std::int64_t now);

  // Window ------------------------------------------------------------------------------------
  NativeWindow Handle() const override { return handle_; }
  // Visible, and the active window; Activate runs when it was not active already.
  void Show() override;
  // Not visible and no longer active; another visible window of ours becomes active.
  void Hide() override;
  bool Visible() const override { return visible_; }
  TwipsRect Geometry() const override;
  void SetGeometry(const TwipsRect& rect) override;
  void SetMousePointer(MousePointer pointer) override { pointer_ = pointer; }
  TwipsRect ControlGeometry(std::string_view control) const override;
  void SetControlGeometry(std::string_view control, const TwipsRect& rect) override;
  bool ControlVisible(std::string_view control) const override;
  void SetControlVisible(std::string_view control, bool visible) override;
  // On a timer: disabling stops it, enabling starts a new interval from now.
  void SetControlEnabled(std::string_view control, bool enabled) override;
  void SetFocus(std::string_view control) override;
  int Value(std::string_view control) const override;
  void SetValue(std::string_view control, int value) override;
  std::string Text(std::string_view control) const override;
  void SetText(std::string_view control, std::string_view text) override;
  // "" sets the window's own caption (its title).
  void SetCaption(std::string_view control, std::string_view caption) override;
  // A picture box's surface, sized to the control in pixels (nearest, halves to even; at most
  // kMaxSurfaceSide a side). A resize gives a new, black surface. Any other name: a 0 x 0 one.
  DrawingSurface& Surface(std::string_view control) override;

  // Test side ---------------------------------------------------------------------------------
  static constexpr int kMaxSurfaceSide = 4096;

  const std::string& Caption() const { return caption_; }
  TwipsRect NormalGeometry() const { return normal_; }
  double ClientWidth() const;
  double ClientHeight() const;
  MousePointer Pointer() const { return pointer_; }
  NativeWindow Parent() const { return parent_; }
  bool Topmost() const { return topmost_; }
  bool Active() const;
  bool HasControl(std::string_view control) const { return Find(control) != nullptr; }
  bool ControlEnabled(std::string_view control) const;
  std::string ControlCaption(std::string_view control) const;
  // The control with the keyboard focus, or "".
  const std::string& Focus() const { return focus_; }
  // The picture box's surface as Surface() gives it; nullptr for any other name.
  ShownSurface* PictureSurface(std::string_view control);

  // Backend side ------------------------------------------------------------------------------
  // The window is only state: nothing of it stays on a screen.
  void Close() override {}
  // Being FormSet's active window is all there is to it here.
  void TakeActivation() override {}
  void SetParent(NativeWindow parent) { parent_ = parent; }
  void MarkTopmost();
  void MarkVisible() { visible_ = true; }
  void MarkHidden() { visible_ = false; }
  // A user's click: a check box toggles, an option is selected, the control takes the focus.
  void ApplyClick(std::string_view control);
  // Whether a user could reach the control: it exists, is visible and enabled.
  bool Reachable(std::string_view control) const;
  bool IsTextBox(std::string_view control) const;
  bool IsTimer(std::string_view control) const;
  // The enabled timer due first at or before `until`; ties go to layout order.
  struct DueTimer {
    std::string name;
    std::int64_t due = 0;
  };
  bool NextDueTimer(std::int64_t until, DueTimer& next) const;
  void RescheduleTimer(std::string_view control);
  void GiveInitialFocus();

 private:
  struct Control {
    std::string name;
    ControlKind kind;
    std::string container;
    int tabIndex;
    TwipsRect rect;
    bool visible;
    bool enabled;
    int value = 0;
    std::string text;
    std::string caption;
    int interval = 0;
    std::int64_t due = 0;  // timers: backend time of the next event
    std::unique_ptr<ShownSurface> surface;
  };

  Control* Find(std::string_view control);
  const Control* Find(std::string_view control) const;
  void SelectOption(Control& option);
  bool Focusable(const Control& control) const;

  HeadlessForms& forms_;
  NativeWindow handle_;
  std::string caption_;
  ScreenMetrics screen_;
  double decorationWidth_;
  double decorationHeight_;
  TwipsRect normal_;
  bool maximised_;
  bool visible_ = false;
  MousePointer pointer_ = MousePointer::Default;
  NativeWindow parent_ = 0;
  bool topmost_ = false;
  std::string focus_;
  std::vector<Control> controls_;
  // Surfaces replaced by a resize stay alive with the window: a caller may still hold one.
  std::vector<std::unique_ptr<ShownSurface>> retiredSurfaces_;
  RasterSurface noSurface_{0, 0};
};

}  // namespace kaleidra
