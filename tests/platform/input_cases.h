#pragma once
// The keys and the drag that every backend's window tests run on one small window: the events
// the portable handlers see must be the same on Windows and on Linux.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "platform/layout.h"

namespace kaleidra::input_cases {

// A window that previews keys, like the saver: the focus sits in a picture box, and a drawing
// area lies inside the window. 200 x 150 pixels at 15 twips to the pixel.
inline constexpr ControlLayout kControls[] = {
    {.name = "Picture1",
     .kind = ControlKind::PictureBox,
     .rect = {600, 600, 1500, 1050},
     .backColour = kBlack},
    {.name = "picfocus",
     .kind = ControlKind::PictureBox,
     .rect = {2400, 1800, 300, 300},
     .tabIndex = 0},
    {.name = "Label1",
     .kind = ControlKind::Label,
     .caption = "ラベル",
     .rect = {2250, 150, 600, 300}},
};

inline constexpr WindowLayout kLayout = {
    .name = "InputForm",
    .caption = "入力",
    .keyPreview = true,
    .clientWidth = 3000,
    .clientHeight = 2250,
    .controls = kControls,
};

enum class Key {
  Delete,
  Tab,
  A,
  Shift,
  Left,
  Up,
  Right,
  Down,
  F1,
  Insert,
  Keypad1,    // with NumLock on
  KeypadEnd,  // the same key with NumLock off
  KeypadPlus,
  KeypadEnter,
  Escape,
  Enter,
  Backspace,
  Digit5,
  Space,
};

enum class Modifier { None, Shift, Ctrl, Alt };

struct KeyCase {
  const char* name;
  Key key;
  Modifier modifier;
  int character;  // what KeyPress receives; 0: no KeyPress at all
};

// Only keys that make a character raise KeyPress; the dialog keys (Tab, arrows) move the focus
// instead, and Alt with a key is a menu shortcut.
inline constexpr KeyCase kKeyCases[] = {
    {"Delete", Key::Delete, Modifier::None, 0},
    {"Tab", Key::Tab, Modifier::None, 0},
    {"Alt+A", Key::A, Modifier::Alt, 0},
    {"Shift alone", Key::Shift, Modifier::None, 0},
    {"Left", Key::Left, Modifier::None, 0},
    {"Up", Key::Up, Modifier::None, 0},
    {"Right", Key::Right, Modifier::None, 0},
    {"Down", Key::Down, Modifier::None, 0},
    {"F1", Key::F1, Modifier::None, 0},
    {"Insert", Key::Insert, Modifier::None, 0},
    {"keypad 1", Key::Keypad1, Modifier::None, '1'},
    {"keypad End", Key::KeypadEnd, Modifier::None, 0},
    {"keypad +", Key::KeypadPlus, Modifier::None, '+'},
    {"keypad Enter", Key::KeypadEnter, Modifier::None, 13},
    {"Esc", Key::Escape, Modifier::None, 27},
    {"Enter", Key::Enter, Modifier::None, 13},
    {"Backspace", Key::Backspace, Modifier::None, 8},
    {"Ctrl+A", Key::A, Modifier::Ctrl, 1},
    {"a", Key::A, Modifier::None, 'a'},
    {"Shift+A", Key::A, Modifier::Shift, 'A'},
    {"5", Key::Digit5, Modifier::None, '5'},
    {"blank", Key::Space, Modifier::None, ' '},
};

// A point of the window's client area, in pixels.
struct ClientPoint {
  int x;
  int y;
};

struct DragStep {
  ClientPoint at;
  std::string_view control;  // the control the move belongs to; "" the window
  ClientPoint local;         // the position in pixels of that control
};

// The button goes down at the first point and up after the last. Over a label the window has the
// move, as though the label were not there.
inline constexpr DragStep kDrag[] = {
    {{50, 50}, "Picture1", {10, 10}}, {{60, 55}, "Picture1", {20, 15}},
    {{150, 130}, "", {150, 130}},     {{160, 15}, "", {160, 15}},
    {{70, 60}, "Picture1", {30, 20}}, {{45, 45}, "Picture1", {5, 5}},
};

// What a test compares: the key presses and the mouse moves, in order.
class InputRecorder : public WindowEvents {
 public:
  explicit InputRecorder(double twipsPerPixel) : twipsPerPixel_(twipsPerPixel) {}

  void KeyPress(int character) override { keys.push_back(character); }
  void MouseMove(std::string_view control, double x, double y) override {
    moves.push_back(std::string(control) + " " + Pixels(x) + " " + Pixels(y));
  }

  static std::string Expected(const DragStep& step) {
    return std::string(step.control) + " " + std::to_string(step.local.x) + " " +
           std::to_string(step.local.y);
  }

  std::vector<int> keys;
  std::vector<std::string> moves;

 private:
  std::string Pixels(double twips) const {
    return std::to_string(static_cast<long>(twips / twipsPerPixel_ + (twips < 0 ? -0.5 : 0.5)));
  }
  double twipsPerPixel_;
};

}  // namespace kaleidra::input_cases
