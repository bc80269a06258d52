/*
 * Keeps one window as plain data: an outer rectangle in twips, a list of controls copied from the
 * layout, the focus by name, and pixel surfaces for picture boxes. Show and Hide go through
 * HeadlessForms, which calls back to mark the state and deals with activation. The setters here
 * raise no events; HeadlessForms applies a click and then delivers it. Timers hold an absolute due
 * time that NextDueTimer reads and RescheduleTimer moves on, both driven by
 * HeadlessForms::AdvanceTime.
 */
#include "platform/headless/headless_window.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/headless_forms.h"
#include "platform/twips.h"

namespace kaleidra {
namespace {

// What the window frame adds to the client area in all, in pixels: both sides together, and top
// and bottom together.
struct Decoration {
  int width;
  int height;
};

Decoration DecorationPixels(Border border) {
  switch (border) {
    case Border::None:
      return {0, 0};
    case Border::FixedSingle:
      return {6, 25};
    case Border::Sizable:
      return {8, 27};
  }
  // A border value that the switch does not name gets no frame.
  return {0, 0};
}

// The comparison is false for NaN too, so that also becomes 0.
double NonNegative(double value) { return value > 0 ? value : 0; }

TwipsRect WithoutNegativeSize(TwipsRect rect) {
  rect.width = NonNegative(rect.width);
  rect.height = NonNegative(rect.height);
  return rect;
}

// A surface side in pixels, from 0 to kMaxSurfaceSide; the upper bound keeps a huge control from
// asking for a huge pixel buffer.
int SurfaceSide(double twips, double twipsPerPixel) {
  const int pixels = TwipsToPixels(twips, twipsPerPixel);
  return pixels > 0 ? std::min(pixels, HeadlessWindow::kMaxSurfaceSide) : 0;
}

}  // namespace

HeadlessWindow::HeadlessWindow(HeadlessForms& forms, const WindowLayout& layout,
                               WindowEvents& events, bool aboveHeldScreen, NativeWindow handle,
                               const ScreenMetrics& screen, std::int64_t now)
    : NativeForm(layout, events, aboveHeldScreen),
      forms_(forms),
      handle_(handle),
      caption_(layout.caption),
      screen_(screen),
      maximised_(layout.maximised) {
  const Decoration decoration = DecorationPixels(layout.border);
  // The layout gives the client size while Geometry is the outer size, so the frame is added here.
  // At 15 twips per pixel a FixedSingle frame adds 90 by 375 twips, and a client area of 3000 by
  // 2000 gives a window of 3090 by 2375.
  decorationWidth_ = decoration.width * screen.twipsPerPixelX;
  decorationHeight_ = decoration.height * screen.twipsPerPixelY;
  normal_ = {0, 0, NonNegative(layout.clientWidth) + decorationWidth_,
             NonNegative(layout.clientHeight) + decorationHeight_};
  // Controls keep the layout's order, which settles ties in GiveInitialFocus and NextDueTimer. A
  // text box starts with its layout caption as its text. Disabled timers get a due time as well,
  // but SetControlEnabled replaces it when they are switched on.
  for (const ControlLayout& c : layout.controls) {
    controls_.push_back(Control{
        .name = std::string(c.name),
        .kind = c.kind,
        .container = std::string(c.container),
        .tabIndex = c.tabIndex,
        .rect = WithoutNegativeSize(c.rect),
        .visible = c.visible,
        .enabled = c.enabled,
        .text = c.kind == ControlKind::TextBox ? std::string(c.caption) : std::string(),
        .caption = std::string(c.caption),
        .interval = c.interval,
        .due = now + c.interval,
        .surface = nullptr,
    });
  }
}

void HeadlessWindow::Show() { forms_.ShowWindow(*this); }

void HeadlessWindow::Hide() { forms_.HideWindow(*this); }

// A maximised window reports the whole screen from 0, 0, whatever normal_ holds.
TwipsRect HeadlessWindow::Geometry() const {
  if (maximised_) return {0, 0, screen_.widthTwips, screen_.heightTwips};
  return normal_;
}

void HeadlessWindow::SetGeometry(const TwipsRect& rect) { normal_ = WithoutNegativeSize(rect); }

// The frame is taken off again, with 0 as the least result for a window narrower than its frame.
double HeadlessWindow::ClientWidth() const {
  return NonNegative(Geometry().width - decorationWidth_);
}

double HeadlessWindow::ClientHeight() const {
  return NonNegative(Geometry().height - decorationHeight_);
}

bool HeadlessWindow::Active() const { return forms_.Active() == this; }

// Makes the window visible without going through ShowWindow, so it is neither activated nor given
// an initial focus.
void HeadlessWindow::MarkTopmost() {
  topmost_ = true;
  visible_ = true;
}

HeadlessWindow::Control* HeadlessWindow::Find(std::string_view control) {
  for (Control& c : controls_) {
    if (c.name == control) return &c;
  }
  return nullptr;
}

const HeadlessWindow::Control* HeadlessWindow::Find(std::string_view control) const {
  // The cast lets both overloads share one search, which itself changes nothing.
  return const_cast<HeadlessWindow*>(this)->Find(control);
}

TwipsRect HeadlessWindow::ControlGeometry(std::string_view control) const {
  const Control* c = Find(control);
  return c ? c->rect : TwipsRect{};
}

void HeadlessWindow::SetControlGeometry(std::string_view control, const TwipsRect& rect) {
  if (Control* c = Find(control)) c->rect = WithoutNegativeSize(rect);
}

bool HeadlessWindow::ControlVisible(std::string_view control) const {
  const Control* c = Find(control);
  return c && c->visible;
}

void HeadlessWindow::SetControlVisible(std::string_view control, bool visible) {
  if (Control* c = Find(control)) c->visible = visible;
}

bool HeadlessWindow::ControlEnabled(std::string_view control) const {
  const Control* c = Find(control);
  return c && c->enabled;
}

void HeadlessWindow::SetControlEnabled(std::string_view control, bool enabled) {
  Control* c = Find(control);
  if (c == nullptr) return;
  // A timer that is switched on starts a full interval from now: with interval 1000, enabling it
  // at 400 makes it due at 1400. Enabling one that already runs leaves its due time alone.
  if (c->kind == ControlKind::Timer && enabled && !c->enabled) c->due = forms_.Now() + c->interval;
  c->enabled = enabled;
}

// A control that cannot take the focus is ignored, and the focus stays where it was.
void HeadlessWindow::SetFocus(std::string_view control) {
  if (Control* c = Find(control); c && Focusable(*c)) focus_ = c->name;
}

bool HeadlessWindow::Focusable(const Control& control) const {
  return TakesFocus(control.kind) && control.visible && control.enabled;
}

// Picks the focusable control with the lowest tab index from 0 up; a negative index is passed
// over, and on a tie the earlier control in the layout wins. A focus set before, by code or by an
// earlier show, is kept.
void HeadlessWindow::GiveInitialFocus() {
  if (!focus_.empty()) return;
  const Control* first = nullptr;
  for (const Control& c : controls_) {
    if (c.tabIndex >= 0 && Focusable(c) && (!first || c.tabIndex < first->tabIndex)) first = &c;
  }
  if (first) focus_ = first->name;
}

int HeadlessWindow::Value(std::string_view control) const {
  const Control* c = Find(control);
  return c ? c->value : 0;
}

void HeadlessWindow::SetValue(std::string_view control, int value) {
  Control* c = Find(control);
  if (c == nullptr) return;
  // Any value but 0 selects an option button and is stored as 1. A 0 clears that button alone and
  // selects no sibling in its place.
  if (c->kind == ControlKind::OptionButton && value != 0) {
    SelectOption(*c);
  } else {
    c->value = value;
  }
}

// Options form a group by sharing a container name. The loop clears the chosen one too, so its 1
// must be set afterwards.
void HeadlessWindow::SelectOption(Control& option) {
  for (Control& c : controls_) {
    if (c.kind == ControlKind::OptionButton && c.container == option.container) c.value = 0;
  }
  option.value = 1;
}

std::string HeadlessWindow::Text(std::string_view control) const {
  const Control* c = Find(control);
  return c ? c->text : std::string();
}

void HeadlessWindow::SetText(std::string_view control, std::string_view text) {
  if (Control* c = Find(control)) c->text = text;
}

std::string HeadlessWindow::ControlCaption(std::string_view control) const {
  const Control* c = Find(control);
  return c ? c->caption : std::string();
}

void HeadlessWindow::SetCaption(std::string_view control, std::string_view caption) {
  // The empty name stands for the window itself, whose caption is held apart from the controls.
  if (control.empty()) {
    caption_ = caption;
  } else if (Control* c = Find(control)) {
    c->caption = caption;
  }
}

// The base class is built first, so Pixels() already has its full size here. shown_ starts as
// zeros and differs from the painted pixels until Present copies them.
ShownSurface::ShownSurface(int width, int height)
    : RasterSurface(width, height), shown_(Pixels().size(), 0) {}

void ShownSurface::Present() {
  shown_.assign(Pixels().begin(), Pixels().end());
  ++presents_;
}

// Makes the surface at first use and again when the control's size in pixels has changed;
// otherwise the same surface, with its painting, comes back. Returns nullptr for anything but a
// picture box.
ShownSurface* HeadlessWindow::PictureSurface(std::string_view control) {
  Control* c = Find(control);
  if (c == nullptr || c->kind != ControlKind::PictureBox) return nullptr;
  const int width = SurfaceSide(c->rect.width, screen_.twipsPerPixelX);
  const int height = SurfaceSide(c->rect.height, screen_.twipsPerPixelY);
  if (c->surface && c->surface->Width() == width && c->surface->Height() == height) {
    return c->surface.get();
  }
  // The old surface is kept, not freed, because a caller may still hold the reference that Surface
  // returned before the resize.
  if (c->surface) retiredSurfaces_.push_back(std::move(c->surface));
  c->surface = std::make_unique<ShownSurface>(width, height);
  return c->surface.get();
}

DrawingSurface& HeadlessWindow::Surface(std::string_view control) {
  ShownSurface* surface = PictureSurface(control);
  // Surface must return a reference, so an unknown name or another kind of control gets the
  // window's stand-by surface.
  return surface ? *surface : noSurface_;
}

// The state change of a click without its event. A check box at 1 goes to 0 and any other value
// goes to 1. SetFocus then leaves the focus alone if this kind of control does not take it.
void HeadlessWindow::ApplyClick(std::string_view control) {
  Control* c = Find(control);
  if (c == nullptr) return;
  if (c->kind == ControlKind::CheckBox) c->value = c->value == 1 ? 0 : 1;
  if (c->kind == ControlKind::OptionButton) SelectOption(*c);
  SetFocus(control);
}

// A hidden or disabled container blocks its controls even if they are visible and enabled
// themselves. Just the direct container is looked at, and a container name that matches no control
// counts as none.
bool HeadlessWindow::Reachable(std::string_view control) const {
  const Control* c = Find(control);
  if (c == nullptr || !c->visible || !c->enabled) return false;
  const Control* container = c->container.empty() ? nullptr : Find(c->container);
  return container == nullptr || (container->visible && container->enabled);
}

bool HeadlessWindow::IsTextBox(std::string_view control) const {
  const Control* c = Find(control);
  return c && c->kind == ControlKind::TextBox;
}

bool HeadlessWindow::IsTimer(std::string_view control) const {
  const Control* c = Find(control);
  return c && c->kind == ControlKind::Timer;
}

bool HeadlessWindow::NextDueTimer(std::int64_t until, DueTimer& next) const {
  const Control* first = nullptr;
  for (const Control& c : controls_) {
    // A due time equal to until still counts. An interval of 0 or less must be left out:
    // rescheduling would never move it past until, and AdvanceTime would not end.
    if (c.kind != ControlKind::Timer || !c.enabled || c.interval <= 0 || c.due > until) continue;
    if (first == nullptr || c.due < first->due) first = &c;
  }
  if (first == nullptr) return false;
  next = {first->name, first->due};
  return true;
}

void HeadlessWindow::RescheduleTimer(std::string_view control) {
  // Counts on from the due time rather than the clock, so firings stay on multiples of the
  // interval: 300, 600, 900.
  if (Control* c = Find(control)) c->due += c->interval;
}

}  // namespace kaleidra
