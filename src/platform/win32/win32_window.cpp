#include "platform/win32/win32_window.h"

#include <uxtheme.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win32/pictures.h"
#include "platform/win32/twips.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_forms.h"

namespace kaleidra::win32 {
namespace {

constexpr wchar_t kFormClass[] = L"KaleidraForm";
constexpr wchar_t kPictureClass[] = L"KaleidraPicture";
// Control ids start above IDOK and IDCANCEL, which IsDialogMessage sends for Enter and Esc.
constexpr int kFirstControlId = 100;
constexpr UINT_PTR kHostWatchTimer = 1;
constexpr UINT kHostWatchMs = 500;
// The toolkit's default font when a layout names none: the Japanese UI font of its time.
constexpr Font kDefaultFont = {"ＭＳ Ｐゴシック", 9, kShiftJisCharset};

void RegisterClasses() {
  static const bool registered = [] {
    WNDCLASSEXW form = {};
    form.cbSize = sizeof(form);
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
      return style | WS_POPUP;
    case Border::FixedSingle:
      style |= WS_OVERLAPPED | WS_CAPTION;
      break;
    case Border::Sizable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
      break;
  }
  if (layout.controlBox) style |= WS_SYSMENU;
  if (layout.controlBox && layout.minButton) style |= WS_MINIMIZEBOX;
  if (layout.controlBox && layout.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD FormExStyle(const WindowLayout& layout) {
  return layout.showInTaskbar ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
}

bool TakesFocus(ControlKind kind) {
  return kind == ControlKind::Button || kind == ControlKind::CheckBox ||
         kind == ControlKind::OptionButton || kind == ControlKind::TextBox;
}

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

ScreenMetrics CurrentScreen() {
  HDC screen = GetDC(nullptr);
  const int dpiX = std::max(GetDeviceCaps(screen, LOGPIXELSX), 1);
  const int dpiY = std::max(GetDeviceCaps(screen, LOGPIXELSY), 1);
  ReleaseDC(nullptr, screen);
  ScreenMetrics metrics;
  metrics.twipsPerPixelX = 1440.0 / dpiX;
  metrics.twipsPerPixelY = 1440.0 / dpiY;
  metrics.widthTwips = GetSystemMetrics(SM_CXSCREEN) * metrics.twipsPerPixelX;
  metrics.heightTwips = GetSystemMetrics(SM_CYSCREEN) * metrics.twipsPerPixelY;
  return metrics;
}

Win32Window::Win32Window(Win32Forms& forms, const WindowLayout& layout, WindowEvents& events)
    : forms_(forms), layout_(layout), events_(events) {
  const ScreenMetrics screen = CurrentScreen();
  twipsX_ = screen.twipsPerPixelX;
  twipsY_ = screen.twipsPerPixelY;
  RegisterClasses();
  CreateNativeWindow();
  CreateControls();
}

Win32Window::~Win32Window() {
  Destroy();
  for (const auto& [font, handle] : fonts_) DeleteObject(handle);
  if (background_) DeleteObject(background_);
}

void Win32Window::CreateNativeWindow() {
  const DWORD style = FormStyle(layout_);
  const DWORD exStyle = FormExStyle(layout_);
  RECT outer = {0, 0, ToPixels(layout_.clientWidth, twipsX_),
                ToPixels(layout_.clientHeight, twipsY_)};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  hwnd_ = CreateWindowExW(exStyle, kFormClass, Widen(layout_.caption).c_str(), style, 0, 0,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormProc));
  background_ = CreateSolidBrush(layout_.backColour.value_or(GetSysColor(COLOR_BTNFACE)));
  if (layout_.icon == Picture::ProgramIcon) {
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ProgramIcon(32)));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ProgramIcon(16)));
  }
}

void Win32Window::CreateControls() {
  controls_.resize(layout_.controls.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    Control& control = controls_[i];
    control.layout = &layout_.controls[i];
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
  if (layout.kind == ControlKind::PictureBox && layout.autoSize &&
      layout.picture == Picture::Black54x37) {
    control.rect.width = 54 * twipsX_;
    control.rect.height = 37 * twipsY_;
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
  MoveWindow(control.hwnd, ToPixels(origin.left + control.rect.left, twipsX_),
             ToPixels(origin.top + control.rect.top, twipsY_),
             ToPixels(control.rect.width, twipsX_), ToPixels(control.rect.height, twipsY_), TRUE);
  if (control.surface) {
    control.surface->Resize(ToPixels(control.rect.width, twipsX_),
                            ToPixels(control.rect.height, twipsY_));
  }
}

Win32Window* Win32Window::Containing(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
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
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) {
    ShowWindow(hwnd_, SW_SHOW);
    WatchHost();
    return;
  }
  if (IsWindowVisible(hwnd_)) {
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else {
    ShowWindow(hwnd_, layout_.maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
  }
  SetForegroundWindow(hwnd_);
}

void Win32Window::Hide() {
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

bool Win32Window::Visible() const { return hwnd_ && IsWindowVisible(hwnd_); }

TwipsRect Win32Window::Geometry() const {
  RECT rect = {};
  if (!hwnd_ || !GetWindowRect(hwnd_, &rect)) return {};
  if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left * twipsX_, rect.top * twipsY_, (rect.right - rect.left) * twipsX_,
          (rect.bottom - rect.top) * twipsY_};
}

void Win32Window::SetGeometry(const TwipsRect& rect) {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, nullptr, ToPixels(rect.left, twipsX_), ToPixels(rect.top, twipsY_),
               ToPixels(rect.width, twipsX_), ToPixels(rect.height, twipsY_),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetMousePointer(MousePointer pointer) {
  pointer_ = pointer;
  POINT at = {};
  GetCursorPos(&at);
  if (Containing(WindowFromPoint(at)) == this) {
    SetCursor(pointer == MousePointer::Invisible ? TransparentCursor()
                                                 : LoadCursorW(nullptr, IDC_ARROW));
  }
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
  for (const Control& child : controls_) {
    if (child.layout->container == name) PlaceControl(child);
  }
}

bool Win32Window::ControlVisible(std::string_view name) const {
  const Control* control = Find(name);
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
    KillTimer(hwnd_, id);
    if (enabled && control->layout->interval > 0) {
      SetTimer(hwnd_, id, static_cast<UINT>(control->layout->interval), nullptr);
    }
  }
}

void Win32Window::SetFocus(std::string_view name) {
  Control* control = Find(name);
  if (!control || !control->hwnd) return;
  lastFocus_ = control->hwnd;
  ::SetFocus(control->hwnd);
}

int Win32Window::Value(std::string_view name) const {
  const Control* control = Find(name);
  return control ? control->value : 0;
}

void Win32Window::SetValue(std::string_view name, int value) {
  Control* control = Find(name);
  if (!control) return;
  if (control->layout->kind == ControlKind::OptionButton) {
    if (value != 0) {
      Select(*control);
    } else {
      control->value = 0;
      SendMessageW(control->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    return;
  }
  control->value = value;
  if (control->layout->kind == ControlKind::CheckBox) {
    SendMessageW(control->hwnd, BM_SETCHECK, value == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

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
  if (!control || control->layout->kind != ControlKind::PictureBox) return noSurface_;
  if (!control->surface) {
    control->surface = std::make_unique<GdiSurface>(
        ToPixels(control->rect.width, twipsX_), ToPixels(control->rect.height, twipsY_),
        control->layout->foreColour.value_or(GetSysColor(COLOR_WINDOWTEXT)));
    HWND target = control->hwnd;
    control->surface->OnChange([target] { InvalidateRect(target, nullptr, FALSE); });
  }
  return *control->surface;
}

std::string_view Win32Window::ControlNameOf(HWND hwnd) const {
  for (const Control& control : controls_) {
    if (control.hwnd && control.hwnd == hwnd) return control.layout->name;
  }
  return {};
}

void Win32Window::Destroy() {
  if (!hwnd_ || destroying_) return;
  destroying_ = true;
  closing_ = true;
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
  const std::size_t index = static_cast<std::size_t>(id - kFirstControlId);
  return id >= kFirstControlId && index < controls_.size() ? &controls_[index] : nullptr;
}

Win32Window::Control* Win32Window::FindByHwnd(HWND hwnd) {
  for (Control& control : controls_) {
    if (control.hwnd == hwnd) return &control;
  }
  return nullptr;
}

void Win32Window::UserClicked(Control& control) {
  switch (control.layout->kind) {
    case ControlKind::CheckBox:
      SetValue(control.layout->name, control.value == 1 ? 0 : 1);
      break;
    case ControlKind::OptionButton:
      Select(control);
      break;
    default:
      break;
  }
  events_.Click(control.layout->name);
}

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
