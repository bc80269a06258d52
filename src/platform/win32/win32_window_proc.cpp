// Messages of a window and of its picture boxes, turned into the portable events.

#include <windows.h>
// windowsx.h needs the types of windows.h.
#include <windowsx.h>

#include "platform/win32/pictures.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_classes.h"

namespace kaleidra::win32 {

// A preview lives inside a window of another process; when that window is gone, or never
// existed, the preview closes so that the process ends.
void Win32Window::WatchHost() { SetTimer(hwnd_, kHostWatchTimer, kHostWatchMs, nullptr); }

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

LRESULT CALLBACK Win32Window::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleForm(message, wParam, lParam);
}

LRESULT Win32Window::HandleForm(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
        return 0;
      }
      RestoreFocus();
      if (Alive()) events_.Activate();
      return 0;
    case WM_CLOSE:
      forms_.Unload(layout_.name);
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
        HWND parent = GetAncestor(hwnd_, GA_PARENT);
        if (!parent || parent == GetDesktopWindow() || !IsWindow(parent))
          forms_.Unload(layout_.name);
      } else if (Control* control = FindById(static_cast<int>(wParam))) {
        events_.Timer(control->layout->name);
      }
      return 0;
    case WM_MOUSEMOVE:
      events_.MouseMove("", GET_X_LPARAM(lParam) * twipsX_, GET_Y_LPARAM(lParam) * twipsY_);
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
  SetBkColor(dc, layout_.backColour.value_or(GetSysColor(COLOR_BTNFACE)));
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
      PaintPicture(control, dc);
      EndPaint(control.hwnd, &paint);
      return 0;
    }
    case WM_MOUSEMOVE:
      events_.MouseMove(control.layout->name, GET_X_LPARAM(lParam) * twipsX_,
                        GET_Y_LPARAM(lParam) * twipsY_);
      return 0;
    default:
      return DefWindowProcW(control.hwnd, message, wParam, lParam);
  }
}

void Win32Window::PaintPicture(const Control& control, HDC dc) {
  RECT client;
  GetClientRect(control.hwnd, &client);
  HBRUSH back = CreateSolidBrush(control.layout->backColour.value_or(GetSysColor(COLOR_BTNFACE)));
  FillRect(dc, &client, back);
  DeleteObject(back);
  if (control.surface) {
    BitBlt(dc, 0, 0, control.surface->Width(), control.surface->Height(), control.surface->Dc(), 0,
           0, SRCCOPY);
    return;
  }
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
