#pragma once
// A window built from a layout table with the standard window classes, and its controls.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/native_form.h"
#include "platform/forms.h"
#include "platform/win32/gdi_surface.h"

namespace kaleidra::win32 {

class Win32Forms;

class Win32Window final : public NativeForm {
 public:
  Win32Window(Win32Forms& forms, const WindowLayout& layout, WindowEvents& events,
              bool aboveHeldScreen);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // The window of ours that hwnd is, or that contains it; nullptr for any other window.
  static Win32Window* Containing(HWND hwnd);

  NativeWindow Handle() const override { return reinterpret_cast<NativeWindow>(hwnd_); }
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  TwipsRect Geometry() const override;
  void SetGeometry(const TwipsRect& rect) override;
  void SetMousePointer(MousePointer pointer) override;
  void SetLocked(bool locked) override;
  // A locked saver takes the input back a few times in the next moment (kRetakeInputMs).
  void RetakeInputSoon();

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

  HWND Hwnd() const { return hwnd_; }
  bool KeyPreview() const { return Layout().keyPreview; }
  Win32Forms& Owner() const { return forms_; }
  // The name of the control that hwnd is, or "" for the window itself and anything else.
  std::string_view ControlNameOf(HWND hwnd) const;
  // False once the window's unload has begun, or it has been destroyed.
  bool Alive() const { return hwnd_ != nullptr && !Unloading(); }
  void Close() override { Destroy(); }
  void TakeActivation() override;
  bool Drained() const override { return nativeGone_; }

 private:
  struct Control {
    const ControlLayout* layout = nullptr;
    int id = 0;
    HWND hwnd = nullptr;
    TwipsRect rect;
    bool visible = true;
    bool enabled = true;
    int value = 0;
    std::unique_ptr<GdiSurface> surface;
  };

  void CreateNativeWindow();
  void CreateControls();
  void CreateControl(Control& control);
  HFONT FontFor(const Font& font);
  TwipsRect ContainerOrigin(std::string_view container) const;
  void PlaceControl(const Control& control);
  SIZE SurfaceSize(const Control& control) const;
  SIZE ShownSize(const Control& control) const;
  Control* Find(std::string_view name);
  const Control* Find(std::string_view name) const;
  Control* FindById(int id);
  Control* FindByHwnd(HWND hwnd);
  void Select(Control& option);
  void UserClicked(Control& control);
  void Destroy();
  void DeliverMove(std::string_view control, LPARAM lParam);
  void WatchHost();
  void CheckHost();
  void RememberFocus();
  void RestoreFocus();
  // For a window that holds the screen (the layout says so): its answers to the messages by
  // which the system or another program would move it, hide it or take the input from it.
  bool HoldScreen(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  void KeepPlace(WINDOWPOS& pos) const;
  bool InputTakenByAnother() const;
  bool StillRetaking() const;
  void TakeInput();

  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleForm(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandlePicture(Control& control, UINT message, WPARAM wParam, LPARAM lParam);
  void PaintPicture(const Control& control, HDC dc, const RECT& asked);
  void ShowNow(const Control& control, const RECT& changed);
  LRESULT ControlColour(HWND control, HDC dc);

  Win32Forms& forms_;
  HWND hwnd_ = nullptr;
  HBRUSH background_ = nullptr;
  std::vector<Control> controls_;
  std::vector<std::pair<Font, HFONT>> fonts_;
  HWND lastFocus_ = nullptr;
  MousePointer pointer_ = MousePointer::Default;
  bool locked_ = false;
  int retakesLeft_ = 0;
  // GetTickCount() up to which the screen watch retakes the keyboard.
  DWORD retakeUntil_ = 0;
  bool placed_ = false;  // held_ is where the program put the window
  RECT held_ = {};
  bool destroying_ = false;
  bool nativeGone_ = false;
  double twipsX_ = 15;
  double twipsY_ = 15;
  GdiSurface noSurface_{0, 0, 0};
};

}  // namespace kaleidra::win32
