#pragma once
// A window described as data: its properties and its controls, with twips geometry.
// The portable code owns the tables (dialogs/, saver/); a backend builds real windows from them
// without knowing what a window is for.

#include <optional>
#include <span>
#include <string_view>

#include "platform/types.h"

namespace kaleidra {

enum class ControlKind {
  PictureBox,  // a drawing area when it has a DrawingSurface (Window::Surface)
  Image,       // shows a stored picture
  Label,
  TextBox,  // one line
  Button,
  CheckBox,      // value 0 clear, 1 ticked
  OptionButton,  // value 1 selected; selecting one clears the others of its container
  Frame,         // a captioned group box that contains controls
  Timer,         // invisible; fires Timer(name) every `interval` ms while enabled
};

// Whether a control of this kind can hold the keyboard focus.
constexpr bool TakesFocus(ControlKind kind) {
  switch (kind) {
    case ControlKind::PictureBox:
    case ControlKind::TextBox:
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      return true;
    case ControlKind::Image:
    case ControlKind::Label:
    case ControlKind::Frame:
    case ControlKind::Timer:
      return false;
  }
  return false;
}

enum class Border { None, FixedSingle, Sizable };

// The pictures stored with the program.
enum class Picture {
  None,
  Black54x37,       // a 54 x 37 bitmap, every pixel black
  TransparentIcon,  // a 32 x 32 icon, every pixel transparent: the invisible pointer
  ProgramIcon,      // 32 x 32, 16 colours
  Preview,          // 132 x 123, 256 colours: a frame of the kaleidoscope
};

struct PictureSize {
  int width = 0;  // pixels
  int height = 0;
};

constexpr PictureSize SizeOf(Picture picture) {
  switch (picture) {
    case Picture::None:
      return {};
    case Picture::Black54x37:
      return {54, 37};
    case Picture::TransparentIcon:
    case Picture::ProgramIcon:
      return {32, 32};
    case Picture::Preview:
      return {132, 123};
  }
  return {};
}

// face empty: the toolkit's default font. charset 128 is the Japanese (Shift JIS) set.
struct Font {
  std::string_view face;
  double points = 0;
  int charset = 0;
};

inline constexpr int kShiftJisCharset = 128;

struct ControlLayout {
  std::string_view name;
  ControlKind kind;
  std::string_view caption = {};    // UTF-8; a text box's initial text
  TwipsRect rect = {};              // relative to the container's client area
  std::string_view container = {};  // "" for the window itself, else a Frame's name
  int tabIndex = -1;                // keyboard focus order; -1: not in it
  bool visible = true;
  bool enabled = true;
  Font font = {};
  std::optional<Colour> foreColour = {};
  std::optional<Colour> backColour = {};
  bool masked = false;  // text box: every character shows as '*'
  bool border = false;  // a single border around an image or picture box
  Picture picture = Picture::None;
  bool stretch = false;   // image: the picture is stretched to the control's size
  bool autoSize = false;  // sized to its picture (picture box) or text (label)
  int interval = 0;       // timer, in ms
  // Picture box: its surface has the pixels of a 96-dpi screen (15 twips a pixel) and is shown
  // stretched to the control's size, as a high-DPI desktop shows a program that is not DPI-aware.
  bool paintsAtStandardDpi = false;
};

// A sized picture box, and an image that does not stretch its picture, take the picture's size.
constexpr bool TakesPictureSize(const ControlLayout& control) {
  if (control.picture == Picture::None) return false;
  return (control.kind == ControlKind::PictureBox && control.autoSize) ||
         (control.kind == ControlKind::Image && !control.stretch);
}

struct WindowLayout {
  std::string_view name;
  std::string_view caption;
  Border border = Border::FixedSingle;
  bool controlBox = true;  // system menu and close box
  bool minButton = false;
  bool maxButton = false;
  bool maximised = false;
  bool showInTaskbar = true;
  bool keyPreview = false;  // key presses reach the window before the focused control
  // The saver: covers every monitor above every other window and holds the keyboard and the
  // pointer while it is shown; the drawing area is centred on the primary monitor.
  bool holdsScreen = false;
  double clientWidth = 0;   // twips
  double clientHeight = 0;  // twips
  std::optional<Colour> backColour = {};
  Picture icon = Picture::ProgramIcon;
  std::span<const ControlLayout> controls;
};

}  // namespace kaleidra
