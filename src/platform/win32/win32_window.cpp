/*
 * Turns a layout table into a native window and lets the program drive it and its controls by
 * name, in twips. The constructor reads the screen's scale, creates the window, then its controls.
 * Calls that name a control look it up with Find, and an unknown name changes nothing or reads as
 * empty. Geometry, visibility and value are answered from the record in controls_, while text is
 * read from the native control. A user's click updates the record first and is then delivered
 * through forms_. Destroy ends the native window and clears hwnd_, which many methods test before
 * they act.
 */
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <utility>

#include "platform/twips.h"
#include "platform/win32/current_screen.h"
#include "platform/win32/pictures.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/window_classes.h"

namespace kaleidra::win32 {
namespace {

// GetParent of a top-level window is its owner: a message box owned by a form is no part of it.
HWND ParentOf(HWND hwnd) {
  return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
}

bool HasFrame(const WindowLayout& layout) {
  for (const ControlLayout& control : layout.controls) {
    if (control.kind == ControlKind::Frame) return true;
  }
  return false;
}

DWORD FormStyle(const WindowLayout& layout) {
  // A group box paints only its border and caption: the window must paint what lies inside.
  DWORD style = HasFrame(layout) ? 0 : WS_CLIPCHILDREN;
  switch (layout.border) {
    case Border::None:
      // A borderless window leaves here, so the control box and its buttons add nothing to it.
      return style | WS_POPUP;
    case Border::FixedSingle:
      style |= WS_OVERLAPPED | WS_CAPTION;
      break;
    case Border::Sizable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
      break;
  }
  // Windows shows the minimise and maximise boxes only together with the system menu, so both
  // depend on controlBox.
  if (layout.controlBox) style |= WS_SYSMENU;
  if (layout.controlBox && layout.minButton) style |= WS_MINIMIZEBOX;
  if (layout.controlBox && layout.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD FormExStyle(const WindowLayout& layout) {
  // A tool window stays out of the taskbar; WS_EX_APPWINDOW puts the window on it.
  return layout.showInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
}

}  // namespace

void RegisterWindowClasses() {
  // The static initialiser runs once in the process, however many windows are constructed.
  static const bool registered = [] {
    WNDCLASSEXW form = {};
    form.cbSize = sizeof(form);
    // Messages sent while CreateWindowExW runs arrive before the window knows its object, so the
    // default procedure answers them. CreateNativeWindow puts FormProc in afterwards.
    form.lpfnWndProc = DefWindowProcW;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);
    WNDCLASSEXW picture = form;
    picture.lpszClassName = kPictureClass;
    RegisterClassExW(&picture);
    return true;
  }();
  (void)registered;
}

Win32Window::Win32Window(Win32Forms& forms, const WindowLayout& layout, WindowEvents& events,
                         bool aboveHeldScreen)
    : NativeForm(layout, events, aboveHeldScreen), forms_(forms) {
  // The scale must be known first, since the window and its controls are sized with it. The window
  // in turn must exist before the controls, which are its children.
  const ScreenMetrics screen = CurrentScreen();
  twipsX_ = screen.twipsPerPixelX;
  twipsY_ = screen.twipsPerPixelY;
  RegisterWindowClasses();
  CreateNativeWindow();
  CreateControls();
}

Win32Window::~Win32Window() {
  Destroy();
  // The windows are gone by now. Fonts and brush must outlive them, because a control keeps using
  // the font it was given and does not own it.
  for (const auto& [font, handle] : fonts_) DeleteObject(handle);
  if (background_) DeleteObject(background_);
}

void Win32Window::CreateNativeWindow() {
  const DWORD style = FormStyle(Layout());
  const DWORD exStyle = FormExStyle(Layout());
  RECT outer = {0, 0, TwipsToPixels(Layout().clientWidth, twipsX_),
                TwipsToPixels(Layout().clientHeight, twipsY_)};
  // The layout gives the client area; this grows it by border and caption. The left edge may turn
  // negative, so the width is a difference: 4500 twips at 15 a pixel are 300 pixels, and borders
  // of 3 pixels make -3 to 303, which is 306 wide.
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kFormClass, Widen(Layout().caption).c_str(), style, 0, 0,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  // The object pointer is stored before FormProc is installed, so that no message reaches FormProc
  // without it.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormProc));
  background_ = CreateSolidBrush(Layout().backColour.value_or(GetSysColor(COLOR_BTNFACE)));
  if (Layout().icon == Picture::ProgramIcon) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(32)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(16)));
  }
}

// Climbs from hwnd through its parents to the nearest form. A null hwnd skips the loop and gives
// nullptr, so the result of WindowFromPoint can be passed unchecked.
Win32Window* Win32Window::Containing(HWND hwnd) {
  for (HWND h = hwnd; h; h = ParentOf(h)) {
    DWORD process = 0;
    GetWindowThreadProcessId(h, &process);
    // Another copy of the program has windows of the same class; only ours hold our objects.
    if (process != GetCurrentProcessId()) return nullptr;
    wchar_t className[32] = {};
    GetClassNameW(h, className, 32);
    if (lstrcmpW(className, kFormClass) == 0) {
      return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    }
  }
  return nullptr;
}

void Win32Window::Show() {
  if (!hwnd_) return;
  // A window embedded in another is only shown, neither raised nor brought to the foreground.
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) {
    ShowWindow(hwnd_, SW_SHOW);
    WatchHost();
    return;
  }
  if (Layout().holdsScreen) {
    // Shown without the input, which a message of its own takes once the set-up is over: Wine
    // gives that message's time to the X server with the focus, and a window hidden while it
    // holds the X focus hands it back to the window manager, which gives it to another program.
    // It keeps its place: maximised, a window covers one monitor only.
    ShowWindow(hwnd_, SW_SHOWNA);
    PostMessageW(hwnd_, kTakeInputMessage, 0, 0);
    return;
  }
  // A window already on screen is only raised: SW_SHOWMAXIMIZED would maximise it again after the
  // user had restored it.
  if (IsWindowVisible(hwnd_)) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else {
    ShowWindow(hwnd_, Layout().maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  SetForegroundWindow(hwnd_);
}

void Win32Window::Hide() {
  // The next window is activated first: Windows then has no active window to hand on at the
  // hide, and makes no choice of its own.
  forms_.Hiding(*this);
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

// The active window of the thread that has the foreground is the foreground window too.
void Win32Window::TakeActivation() {
  if (hwnd_) SetActiveWindow(hwnd_);
}

bool Win32Window::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

TwipsRect Win32Window::Geometry() const {
  RECT rect = {};
  if (!hwnd_ || !GetWindowRect(hwnd_, &rect)) return {};
  // GetWindowRect answers in screen pixels, but a child is placed relative to its parent's client
  // area. Mapping both corners makes the result fit SetGeometry, which uses the parent's
  // coordinates too.
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left * twipsX_, rect.top * twipsY_, (rect.right - rect.left) * twipsX_,
          (rect.bottom - rect.top) * twipsY_};
}

void Win32Window::SetGeometry(const TwipsRect& rect) {
  if (!hwnd_) return;
  const int left = TwipsToPixels(rect.left, twipsX_);
  const int top = TwipsToPixels(rect.top, twipsY_);
  const int width = TwipsToPixels(rect.width, twipsX_);
  const int height = TwipsToPixels(rect.height, twipsY_);
  // Recorded before SetWindowPos, which sends its position messages before it returns: an answer
  // that consults held_ must find the new place, not the old one.
  if (Layout().holdsScreen) {
    held_ = {left, top, left + width, top + height};
    placed_ = true;
  }
  SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetMousePointer(MousePointer pointer) {
  pointer_ = pointer;
  POINT at = {};
  GetCursorPos(&at);
  // Windows asks for a cursor again only when the mouse moves, so the change is made at once, but
  // only while the pointer is over this window or one of its controls.
  if (Containing(WindowFromPoint(at)) == this) {
    SetCursor(pointer == MousePointer::Invisible ? TransparentCursor()
                                                 : LoadCursorW(nullptr, IDC_ARROW));
  }
}

void Win32Window::SetLocked(bool locked) {
  // Only a layout that holds the screen can be locked; for any other, locked_ stays false and
  // RetakeInputSoon does nothing.
  locked_ = locked && Layout().holdsScreen;
  if (!hwnd_) return;
  // The watch timer is stopped in either case, so unlocking ends it and locking again starts a
  // full period.
  KillTimer(hwnd_, kScreenWatchTimer);
  if (locked_) SetTimer(hwnd_, kScreenWatchTimer, kScreenWatchMs, nullptr);
}

void Win32Window::RetakeInputSoon() {
  if (!locked_ || !hwnd_) return;
  retakesLeft_ = kRetakes;
  retakeUntil_ = GetTickCount() + kRetakeSpanMs;
  // Setting a timer that is already running replaces it, so repeated calls start the count and the
  // time span afresh and never stack up.
  SetTimer(hwnd_, kRetakeInputTimer, kRetakeInputMs, nullptr);
}

TwipsRect Win32Window::ControlGeometry(std::string_view name) const {
  const Control* control = Find(name);
  return control ? control->rect : TwipsRect{};
}

void Win32Window::SetControlGeometry(std::string_view name, const TwipsRect& rect) {
  Control* control = Find(name);
  if (!control) return;
  control->rect = rect;
  PlaceControl(*control);
  // Controls are native children of the window, not of their frame, so Windows does not carry them
  // along when a frame moves. Those that name it as their container are placed again.
  for (const Control& child : controls_) {
    if (child.layout->container == name) PlaceControl(child);
  }
}

bool Win32Window::ControlVisible(std::string_view name) const {
  const Control* control = Find(name);
  // This is the control's own flag: it can be true while the window itself is hidden.
  return control && control->visible;
}

void Win32Window::SetControlVisible(std::string_view name, bool visible) {
  Control* control = Find(name);
  if (!control) return;
  control->visible = visible;
  if (control->hwnd) ShowWindow(control->hwnd, visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::SetControlEnabled(std::string_view name, bool enabled) {
  Control* control = Find(name);
  if (!control) return;
  control->enabled = enabled;
  if (control->hwnd) {
    EnableWindow(control->hwnd, enabled);
  } else if (control->layout->kind == ControlKind::Timer) {
    const auto id = static_cast<UINT_PTR>(control->id);
    // A timer has no window; its control id serves as the timer id. Stopping it first means that
    // enabling a running timer restarts its interval, and an interval of 0 leaves it stopped.
    KillTimer(hwnd_, id);
    if (enabled && control->layout->interval > 0) {
      SetTimer(hwnd_, id, static_cast<UINT>(control->layout->interval), nullptr);
    }
  }
}

void Win32Window::SetFocus(std::string_view name) {
  Control* control = Find(name);
  if (!control || !control->hwnd) return;
  // Remembered before the check below, so the choice is kept even when the focus cannot be given
  // yet.
  lastFocus_ = control->hwnd;
  // A saver not yet in front gets the focus when it takes the input: Wine would hand it the X
  // focus now, and the hide of the set-up would hand that to another program.
  if (Layout().holdsScreen && GetForegroundWindow() != hwnd_) return;
  ::SetFocus(control->hwnd);
}

int Win32Window::Value(std::string_view name) const {
  const Control* control = Find(name);
  return control ? control->value : 0;
}

void Win32Window::SetValue(std::string_view name, int value) {
  Control* control = Find(name);
  if (!control) return;
  // Choosing an option clears the others in its group, whereas setting one to 0 touches that one
  // alone and may leave the group with none chosen.
  if (control->layout->kind == ControlKind::OptionButton) {
    if (value != 0) {
      Select(*control);
    } else {
      control->value = 0;
      SendMessageW(control->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    return;
  }
  // Kept as given, whatever the kind: after 2, Value returns 2, though a check box shows its mark
  // only for 1.
  control->value = value;
  if (control->layout->kind == ControlKind::CheckBox) {
    SendMessageW(control->hwnd, BM_SETCHECK, value == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// Options that share a container form one group. BS_RADIOBUTTON buttons do not change their own
// marks, so each one in the group, the chosen one included, is told its state.
void Win32Window::Select(Control& option) {
  for (Control& sibling : controls_) {
    if (sibling.layout->kind != ControlKind::OptionButton ||
        sibling.layout->container != option.layout->container) {
      continue;
    }
    sibling.value = &sibling == &option ? 1 : 0;
    SendMessageW(sibling.hwnd, BM_SETCHECK, sibling.value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

std::string Win32Window::Text(std::string_view name) const {
  const Control* control = Find(name);
  if (!control || !control->hwnd) return {};
  // One more character is needed for the NUL that GetWindowTextW writes. For a text of 5 the
  // buffer has 6, and the returned length cuts it back to 5. The reported length may be too large,
  // so the returned one decides.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control->hwnd)) + 1, L'\0');
  const int length = GetWindowTextW(control->hwnd, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return Narrow(text);
}

void Win32Window::SetText(std::string_view name, std::string_view text) {
  const Control* control = Find(name);
  if (control && control->hwnd) SetWindowTextW(control->hwnd, Widen(text).c_str());
}

void Win32Window::SetCaption(std::string_view name, std::string_view caption) {
  if (name.empty()) {
    if (hwnd_) SetWindowTextW(hwnd_, Widen(caption).c_str());
    return;
  }
  SetText(name, caption);
}

DrawingSurface& Win32Window::Surface(std::string_view name) {
  Control* control = Find(name);
  // Anything but a picture box gets the shared 0 x 0 surface, so the caller always receives a
  // valid reference.
  if (!control || control->layout->kind != ControlKind::PictureBox) return noSurface_;
  // Made at the first request, so a picture box that is never drawn on has no surface.
  if (!control->surface) {
    const SIZE size = SurfaceSize(*control);
    control->surface = std::make_unique<GdiSurface>(
        size.cx, size.cy, control->layout->foreColour.value_or(GetSysColor(COLOR_WINDOWTEXT)));
    // The control is looked up by name at each present, so the callback keeps no pointer into
    // controls_.
    control->surface->OnPresent([this, name = control->layout->name](const RECT& changed) {
      if (const Control* shown = Find(name)) ShowNow(*shown, changed);
    });
  }
  return *control->surface;
}

std::string_view Win32Window::ControlNameOf(HWND hwnd) const {
  for (const Control& control : controls_) {
    // Timers have a null hwnd; without the first test a null argument would match one of them.
    if (control.hwnd && control.hwnd == hwnd) return control.layout->name;
  }
  return {};
}

void Win32Window::Destroy() {
  // A window that was never made has no messages to wait for.
  if (!hwnd_ && !destroying_) nativeGone_ = true;
  // DestroyWindow sends messages before it returns, and their handling may lead back here. The
  // flag turns that second call into nothing, and hwnd_ is cleared only afterwards, so those
  // messages still find the handle.
  if (!hwnd_ || destroying_) return;
  destroying_ = true;
  DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

Win32Window::Control* Win32Window::Find(std::string_view name) {
  return const_cast<Control*>(std::as_const(*this).Find(name));
}

const Win32Window::Control* Win32Window::Find(std::string_view name) const {
  for (const Control& control : controls_) {
    if (control.layout->name == name) return &control;
  }
  return nullptr;
}

Win32Window::Control* Win32Window::FindById(int id) {
  // Ids run on from kFirstControlId in layout order, so kFirstControlId + 2 is controls_[2]. A
  // smaller id would wrap to a huge index, and the id test below rejects it as well.
  const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
  return id >= kFirstControlId && index < controls_.size() ? &controls_[index] : nullptr;
}

Win32Window::Control* Win32Window::FindByHwnd(HWND hwnd) {
  for (Control& control : controls_) {
    if (control.hwnd == hwnd) return &control;
  }
  return nullptr;
}

// The native check boxes and options do not toggle themselves, so the new state is set here. It is
// set before Click goes out, so a handler that asks for Value reads the new one.
void Win32Window::UserClicked(Control& control) {
  switch (control.layout->kind) {
    case ControlKind::CheckBox:
      // 1 becomes 0, and any other value, 0 or 2 for example, becomes 1.
      SetValue(control.layout->name, control.value == 1 ? 0 : 1);
      break;
    case ControlKind::OptionButton:
      Select(control);
      break;
    default:
      break;
  }
  forms_.Deliver(*this, "Click", [name = control.layout->name](WindowEvents& e) { e.Click(name); });
}

}  // namespace kaleidra::win32
