// The controls of a window: standard window classes made from the layout's rows.

#include <windows.h>
// uxtheme.h needs the types of windows.h.
#include <uxtheme.h>

#include <algorithm>
#include <cmath>

#include "platform/twips.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_classes.h"

namespace kaleidra::win32 {
namespace {

constexpr double kStandardTwipsPerPixel = 15;

// The toolkit's default font when a layout names none: the Japanese UI font of its time.
constexpr Font kDefaultFont = {"ＭＳ Ｐゴシック", 9, kShiftJisCharset};

// Focusable controls in tab order come first, so that the child order is the tab order;
// frames come last, below the controls they hold, so that they never cover them.
int CreationRank(const ControlLayout& layout) {
  if (layout.kind == ControlKind::Frame) return 2;
  return TakesFocus(layout.kind) && layout.tabIndex >= 0 ? 0 : 1;
}

struct NativeKind {
  const wchar_t* className;
  DWORD style;
  DWORD exStyle;
};

NativeKind NativeKindOf(const ControlLayout& layout) {
  switch (layout.kind) {
    case ControlKind::Button:
      return {L"BUTTON", BS_PUSHBUTTON, 0};
    case ControlKind::CheckBox:
      return {L"BUTTON", BS_CHECKBOX, 0};
    case ControlKind::OptionButton:
      return {L"BUTTON", BS_RADIOBUTTON, 0};
    case ControlKind::Frame:
      return {L"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Label:
      return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::TextBox:
      return {L"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | (layout.masked ? ES_PASSWORD : 0)),
              WS_EX_CLIENTEDGE};
    case ControlKind::PictureBox:
    case ControlKind::Image:
    case ControlKind::Timer:
      break;
  }
  return {kPictureClass, static_cast<DWORD>(layout.border ? WS_BORDER : 0), 0};
}

}  // namespace

void Win32Window::CreateControls() {
  controls_.resize(Layout().controls.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    Control& control = controls_[i];
    control.layout = &Layout().controls[i];
    control.id = kFirstControlId + static_cast<int>(i);
    control.rect = control.layout->rect;
    control.visible = control.layout->visible;
    control.enabled = control.layout->enabled;
  }
  std::vector<Control*> order;
  for (Control& control : controls_) order.push_back(&control);
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    const int rankA = CreationRank(*a->layout), rankB = CreationRank(*b->layout);
    if (rankA != rankB) return rankA < rankB;
    return rankA == 0 && a->layout->tabIndex < b->layout->tabIndex;
  });
  for (Control* control : order) CreateControl(*control);
}

void Win32Window::CreateControl(Control& control) {
  const ControlLayout& layout = *control.layout;
  if (layout.kind == ControlKind::Timer) {
    if (control.enabled && layout.interval > 0) {
      SetTimer(hwnd_, static_cast<UINT_PTR>(control.id), static_cast<UINT>(layout.interval),
               nullptr);
    }
    return;
  }
  const NativeKind native = NativeKindOf(layout);
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style;
  if (TakesFocus(layout.kind) && layout.tabIndex >= 0) style |= WS_TABSTOP;
  if (!control.enabled) style |= WS_DISABLED;
  control.hwnd =
      CreateWindowExW(native.exStyle, native.className, Widen(layout.caption).c_str(), style, 0, 0,
                      0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)),
                      GetModuleHandleW(nullptr), nullptr);
  if (native.className == kPictureClass) {
    SetWindowLongPtrW(control.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(control.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PictureProc));
  }
  SendMessageW(
      control.hwnd, WM_SETFONT,
      reinterpret_cast<WPARAM>(FontFor(layout.font.face.empty() ? kDefaultFont : layout.font)),
      FALSE);
  if (layout.kind == ControlKind::TextBox) {
    SendMessageW(control.hwnd, EM_SETLIMITTEXT, 0, 0);
    if (layout.masked) SendMessageW(control.hwnd, EM_SETPASSWORDCHAR, L'*', 0);
  }
  // Themed buttons ignore the text colour; a coloured caption needs the classic look.
  if (layout.foreColour) SetWindowTheme(control.hwnd, L"", L"");
  if (TakesPictureSize(layout)) {
    control.rect.width = SizeOf(layout.picture).width * twipsX_;
    control.rect.height = SizeOf(layout.picture).height * twipsY_;
  }
  PlaceControl(control);
  if (control.visible) ShowWindow(control.hwnd, SW_SHOWNA);
}

HFONT Win32Window::FontFor(const Font& font) {
  for (const auto& [known, handle] : fonts_) {
    if (known.face == font.face && known.points == font.points && known.charset == font.charset) {
      return handle;
    }
  }
  HDC screen = GetDC(nullptr);
  const int height =
      -static_cast<int>(std::lround(font.points * GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
  ReleaseDC(nullptr, screen);
  const HFONT handle =
      CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<DWORD>(font.charset),
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                  DEFAULT_PITCH | FF_DONTCARE, Widen(font.face).c_str());
  fonts_.emplace_back(font, handle);
  return handle;
}

TwipsRect Win32Window::ContainerOrigin(std::string_view container) const {
  TwipsRect origin;
  // Frames may sit in frames; a broken table (a loop, an unknown name) ends the walk.
  for (std::size_t depth = 0; !container.empty() && depth < controls_.size(); ++depth) {
    const Control* frame = Find(container);
    if (!frame) break;
    origin.left += frame->rect.left;
    origin.top += frame->rect.top;
    container = frame->layout->container;
  }
  return origin;
}

void Win32Window::PlaceControl(const Control& control) {
  if (!control.hwnd) return;
  const TwipsRect origin = ContainerOrigin(control.layout->container);
  const SIZE shown = ShownSize(control);
  MoveWindow(control.hwnd, TwipsToPixels(origin.left + control.rect.left, twipsX_),
             TwipsToPixels(origin.top + control.rect.top, twipsY_), shown.cx, shown.cy, TRUE);
  if (control.surface) {
    const SIZE size = SurfaceSize(control);
    control.surface->Resize(size.cx, size.cy);
  }
}

// A picture painted at 15 twips a pixel is shown stretched over the control, as Windows shows a
// program that is not DPI-aware on a high-DPI desktop; any other has the screen's pixels.
SIZE Win32Window::SurfaceSize(const Control& control) const {
  const bool standard = control.layout->paintsAtStandardDpi;
  return {TwipsToPixels(control.rect.width, standard ? kStandardTwipsPerPixel : twipsX_),
          TwipsToPixels(control.rect.height, standard ? kStandardTwipsPerPixel : twipsY_)};
}

// Such a picture's pixels scaled by the desktop's factor, as the system scales the window of a
// program that is not DPI-aware: at a whole factor each pixel becomes a whole square.
SIZE Win32Window::ShownSize(const Control& control) const {
  if (!control.layout->paintsAtStandardDpi) {
    return {TwipsToPixels(control.rect.width, twipsX_),
            TwipsToPixels(control.rect.height, twipsY_)};
  }
  const SIZE standard = SurfaceSize(control);
  return {TwipsToPixels(standard.cx * kStandardTwipsPerPixel, twipsX_),
          TwipsToPixels(standard.cy * kStandardTwipsPerPixel, twipsY_)};
}

}  // namespace kaleidra::win32
