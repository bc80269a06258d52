// Messages of a window and of its picture boxes, turned into the portable events.

#include <windows.h>
// windowsx.h needs the types of windows.h.
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/raster/stretch.h"
#include "platform/win32/pictures.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_classes.h"

namespace kaleidra::win32 {

// A preview lives inside a window of another process, which tells it nothing: when that window
// is gone, or never existed, the preview closes so that the process ends; when it changes size,
// the preview takes the new size.
void Win32Window::WatchHost() { SetTimer(hwnd_, kHostWatchTimer, kHostWatchMs, nullptr); }

void Win32Window::CheckHost() {
  HWND parent = GetAncestor(hwnd_, GA_PARENT);
  if (!parent || parent == GetDesktopWindow() || !IsWindow(parent)) {
    return forms_.Unload(Name());
  }
  RECT host = {}, own = {};
  GetClientRect(parent, &host);
  GetWindowRect(hwnd_, &own);
  const int width = host.right - host.left, height = host.bottom - host.top;
  if (width == own.right - own.left && height == own.bottom - own.top) return;
  SetWindowPos(hwnd_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  forms_.Deliver(*this, "Resize", [](WindowEvents& e) { e.Resize(); });
}

void Win32Window::DeliverMove(std::string_view control, LPARAM lParam) {
  const double x = GET_X_LPARAM(lParam) * twipsX_;
  const double y = GET_Y_LPARAM(lParam) * twipsY_;
  forms_.Deliver(*this, "MouseMove",
                 [control, x, y](WindowEvents& e) { e.MouseMove(control, x, y); });
}

void Win32Window::RememberFocus() {
  HWND focus = GetFocus();
  if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
}

void Win32Window::RestoreFocus() {
  if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_)) {
    ::SetFocus(lastFocus_);
    return;
  }
  if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) {
    ::SetFocus(first);
  } else {
    ::SetFocus(hwnd_);
  }
}

namespace {

// The program's own pick of pixels, never a blend, as on every backend and in kaleidra-render:
// Wine's StretchBlt picks other rows at a factor of 1.5. Whole factors double pixels exactly.
void ShowStretched(HDC dc, const GdiSurface& surface, int width, int height) {
  const std::vector<std::uint32_t> shown =
      StretchNearest(surface.Pixels(), surface.Width(), surface.Height(), width, height);
  if (shown.empty()) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as the pixels are
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), shown.data(), &info, DIB_RGB_COLORS);
}

bool OfThisProcess(HWND hwnd) {
  DWORD process = 0;
  return hwnd && GetWindowThreadProcessId(hwnd, &process) && process == GetCurrentProcessId();
}

bool IsSaverForm(HWND hwnd) {
  wchar_t name[32] = {};
  return GetClassNameW(hwnd, name, 32) > 0 && lstrcmpW(name, kFormClass) == 0;
}

bool IsTopmost(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST; }

// The visible top-level windows of ours above the saver, highest first: the unlock dialog and
// its message box.
std::vector<HWND> OurWindowsAbove(HWND saver) {
  std::vector<HWND> above;
  for (HWND h = GetTopWindow(nullptr); h && h != saver; h = GetWindow(h, GW_HWNDNEXT)) {
    if (IsWindowVisible(h) && OfThisProcess(h)) above.push_back(h);
  }
  return above;
}

// Whether a visible window of another program lies above ours in the z-order.
bool CoveredByAnother(HWND ours) {
  for (HWND h = GetTopWindow(nullptr); h && h != ours; h = GetWindow(h, GW_HWNDNEXT)) {
    if (IsWindowVisible(h) && !OfThisProcess(h)) return true;
  }
  return false;
}

bool IsRefusedCommand(WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_MOVE:
    case SC_SIZE:
    case SC_TASKLIST:
      return true;
    default:
      return false;
  }
}

constexpr UINT kStayTopmost = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW;

// Makes window the foreground window even when another program's thread holds the front.
void TakeForeground(HWND window) {
  const DWORD ours = GetCurrentThreadId();
  HWND front = GetForegroundWindow();
  const DWORD theirs = front ? GetWindowThreadProcessId(front, nullptr) : 0;
  // Sharing the input state with the thread in front lifts the rule that only the foreground
  // program may hand the foreground on. Not with the saver this one replaces, which started it
  // and so lets it take the front: that saver handles no input while it hands over, and input
  // shared with it would wait for it.
  const bool attached =
      theirs && theirs != ours && !IsSaverForm(front) && AttachThreadInput(ours, theirs, TRUE);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  if (attached) AttachThreadInput(ours, theirs, FALSE);
}

// Wine hands the X input focus to a window (and raises it) only when the focus moves to it, so
// move it away and back: another X client may hold the X focus while Windows says we do.
// The move goes through the window itself where the focus is on a control of it, not through
// no window at all: without a focus for a moment, the X server hands the keyboard to whatever
// the window manager picks.
void TakeKeyboard(HWND window) {
  HWND focus = GetFocus();
  if (!focus || GetAncestor(focus, GA_ROOT) != window) focus = window;
  SetFocus(focus != window ? window : nullptr);
  SetFocus(focus);
}

}  // namespace

bool Win32Window::StillRetaking() const {
  return static_cast<LONG>(retakeUntil_ - GetTickCount()) > 0;
}

bool Win32Window::InputTakenByAnother() const {
  return !OfThisProcess(GetForegroundWindow()) || CoveredByAnother(hwnd_);
}

// Above every other program again, and the input to whichever of our windows is on top, so
// that an open unlock dialog keeps the typed password.
void Win32Window::TakeInput() {
  if (!Alive() || !IsWindowVisible(hwnd_)) return;
  // Raised with the saver in the order they had, or the saver would hide the dialog as soon as
  // its message box goes.
  const std::vector<HWND> above = OurWindowsAbove(hwnd_);
  HWND top = above.empty() ? hwnd_ : above.front();
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, kStayTopmost);
  for (auto window = above.rbegin(); window != above.rend(); ++window) {
    SetWindowPos(*window, HWND_TOPMOST, 0, 0, 0, 0, kStayTopmost);
  }
  // The keyboard first: X then moves it straight from the saver this one replaces to this one.
  TakeKeyboard(top);
  TakeForeground(top);
  TakeKeyboard(top);
  // Said once this thread has waited for messages again, which sends Wine's requests to the X
  // server: the saver this one replaces must not go before the X focus has come here.
  PostMessageW(hwnd_, kScreenHeldMessage, 0, 0);
}

// Other programs and the system may still ask, but a window that holds the screen stays
// where the program put it, topmost.
void Win32Window::KeepPlace(WINDOWPOS& pos) const {
  if (!placed_) return;
  if (!(pos.flags & SWP_NOMOVE)) {
    pos.x = held_.left;
    pos.y = held_.top;
  }
  if (!(pos.flags & SWP_NOSIZE)) {
    pos.cx = held_.right - held_.left;
    pos.cy = held_.bottom - held_.top;
  }
  const bool staysTopmost = pos.hwndInsertAfter == HWND_TOPMOST ||
                            pos.hwndInsertAfter == HWND_TOP ||
                            (pos.hwndInsertAfter != HWND_NOTOPMOST &&
                             pos.hwndInsertAfter != HWND_BOTTOM && IsTopmost(pos.hwndInsertAfter));
  if (IsTopmost(hwnd_) && !staysTopmost) pos.flags |= SWP_NOZORDER;
}

bool Win32Window::HoldScreen(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_SYSCOMMAND:
      return IsRefusedCommand(wParam);
    case WM_WINDOWPOSCHANGING:
      KeepPlace(*reinterpret_cast<WINDOWPOS*>(lParam));
      return false;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) PostMessageW(hwnd_, kRestoreMessage, 0, 0);
      return false;
    case kRestoreMessage:
      ShowWindow(hwnd_, SW_RESTORE);
      if (placed_) {
        SetWindowPos(hwnd_, HWND_TOPMOST, held_.left, held_.top, held_.right - held_.left,
                     held_.bottom - held_.top, SWP_NOACTIVATE);
      }
      if (locked_) TakeInput();
      return true;
    case WM_ACTIVATEAPP:
      if (!wParam && locked_) PostMessageW(hwnd_, kTakeInputMessage, 0, 0);
      return false;
    case WM_TIMER:
      if (wParam == kRetakeInputTimer) {
        if (--retakesLeft_ <= 0) KillTimer(hwnd_, kRetakeInputTimer);
        if (locked_) TakeInput();
        return true;
      }
      if (wParam != kScreenWatchTimer) return false;
      if (!locked_) return true;
      if (InputTakenByAnother()) {
        TakeInput();
      } else if (StillRetaking()) {
        TakeKeyboard(GetForegroundWindow());
      }
      return true;
    case kTakeInputMessage:
      TakeInput();
      return true;
    case kScreenHeldMessage:
      AnnounceScreenHeld();
      return true;
    default:
      return false;
  }
}

LRESULT CALLBACK Win32Window::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    // The last message of the window, after its controls': nothing reaches the object any more.
    if (self) self->nativeGone_ = true;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleForm(message, wParam, lParam);
}

LRESULT Win32Window::HandleForm(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; Layout().holdsScreen && HoldScreen(message, wParam, lParam, result)) {
    return result;
  }
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
        return 0;
      }
      RestoreFocus();
      forms_.RetakeInputSoon();
      forms_.Activated(*this);
      return 0;
    case WM_CLOSE:
      forms_.Unload(Name());
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      // The end of the log-on closes the window as a close from outside does.
      if (wParam) forms_.EndOfLogOn(*this);
      return 0;
    case WM_DISPLAYCHANGE:
      forms_.Deliver(*this, "ScreenChanged", [](WindowEvents& e) { e.ScreenChanged(); });
      return 0;
    case WM_DESTROY:
      if (!destroying_) {
        destroying_ = true;
        forms_.Destroyed(*this);
        hwnd_ = nullptr;
      }
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
      return 1;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return ControlColour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) {
        if (Control* control = FindById(LOWORD(wParam))) {
          if (control->layout->kind != ControlKind::Frame) UserClicked(*control);
        }
      }
      return 0;
    case WM_TIMER:
      if (wParam == kHostWatchTimer) {
        CheckHost();
      } else if (Control* control = FindById(static_cast<int>(wParam))) {
        forms_.Deliver(*this, "Timer",
                       [name = control->layout->name](WindowEvents& e) { e.Timer(name); });
      }
      return 0;
    case WM_MOUSEMOVE:
      DeliverMove("", lParam);
      return 0;
    case WM_SETCURSOR:
      if (pointer_ == MousePointer::Invisible && LOWORD(lParam) == HTCLIENT) {
        SetCursor(TransparentCursor());
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Win32Window::ControlColour(HWND hwnd, HDC dc) {
  Control* control = FindByHwnd(hwnd);
  if (control && control->layout->foreColour) SetTextColor(dc, *control->layout->foreColour);
  SetBkColor(dc, Layout().backColour.value_or(GetSysColor(COLOR_BTNFACE)));
  return reinterpret_cast<LRESULT>(background_);
}

LRESULT CALLBACK Win32Window::PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  Control* control = self && self->hwnd_ ? self->FindByHwnd(hwnd) : nullptr;
  if (!control) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandlePicture(*control, message, wParam, lParam);
}

LRESULT Win32Window::HandlePicture(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(control.hwnd, &paint);
      PaintPicture(control, dc, paint.rcPaint);
      EndPaint(control.hwnd, &paint);
      return 0;
    }
    case WM_MOUSEMOVE:
      DeliverMove(control.layout->name, lParam);
      return 0;
    case WM_KILLFOCUS:
      // Focus to no window at all is ours to give (above) or comes with WM_ACTIVATEAPP.
      if (HWND to = reinterpret_cast<HWND>(wParam); locked_ && to && !OfThisProcess(to)) {
        PostMessageW(hwnd_, kTakeInputMessage, 0, 0);
      }
      return DefWindowProcW(control.hwnd, message, wParam, lParam);
    default:
      return DefWindowProcW(control.hwnd, message, wParam, lParam);
  }
}

namespace {

// A picture painted at 15 twips a pixel covers the whole box once stretched.
bool ShowsStretched(const GdiSurface* surface, const ControlLayout& layout, const RECT& client) {
  return surface && layout.paintsAtStandardDpi &&
         (surface->Width() != client.right || surface->Height() != client.bottom);
}

}  // namespace

// What a batch changed goes to the screen at once, through the box's own DC and clipped to the
// change, as a WM_PAINT for it would paint it: the trip through an invalidation, the message
// and BeginPaint's update region, erase and caret work cost Wine about 0.2 ms more for each of
// the two presents of a batch.
void Win32Window::ShowNow(const Control& control, const RECT& changed) {
  // A box not made yet shows the picture when it first paints; GetDC(nullptr) is the screen's.
  if (!control.hwnd || !control.surface) return;
  RECT client = {};
  GetClientRect(control.hwnd, &client);
  // A stretched picture changes wherever the bitmap does: all of it is shown.
  const RECT shown =
      ShowsStretched(control.surface.get(), *control.layout, client) ? client : changed;
  HDC dc = GetDC(control.hwnd);
  if (!dc) return;
  IntersectClipRect(dc, shown.left, shown.top, shown.right, shown.bottom);
  PaintPicture(control, dc, shown);
  ReleaseDC(control.hwnd, dc);
}

// Only what the system asks for: the part a batch changed, or what another window uncovered.
void Win32Window::PaintPicture(const Control& control, HDC dc, const RECT& asked) {
  RECT client;
  GetClientRect(control.hwnd, &client);
  if (ShowsStretched(control.surface.get(), *control.layout, client)) {
    return ShowStretched(dc, *control.surface, client.right, client.bottom);
  }
  if (control.surface) {
    // Each pixel reaches the screen once: the back colour goes only where the picture does not.
    const int width = control.surface->Width();
    const int height = control.surface->Height();
    const RECT shown = {asked.left, asked.top, std::min<LONG>(asked.right, width),
                        std::min<LONG>(asked.bottom, height)};
    if (shown.left < shown.right && shown.top < shown.bottom) {
      BitBlt(dc, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
             control.surface->Dc(), shown.left, shown.top, SRCCOPY);
    }
    if (client.right <= width && client.bottom <= height) return;
    ExcludeClipRect(dc, 0, 0, width, height);
  }
  HBRUSH back = CreateSolidBrush(control.layout->backColour.value_or(GetSysColor(COLOR_BTNFACE)));
  FillRect(dc, &client, back);
  DeleteObject(back);
  if (control.surface) return;
  if (control.layout->picture == Picture::ProgramIcon) {
    DrawIconEx(dc, 0, 0, ProgramIcon(32), 32, 32, 0, nullptr, DI_NORMAL);
  } else if (control.layout->picture == Picture::Preview) {
    HBITMAP bitmap = PreviewBitmap();
    BITMAP info = {};
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    const int width = control.layout->stretch ? client.right : info.bmWidth;
    const int height = control.layout->stretch ? client.bottom : info.bmHeight;
    StretchBlt(dc, 0, 0, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
  }
}

}  // namespace kaleidra::win32
