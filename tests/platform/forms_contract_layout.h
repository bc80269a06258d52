#pragma once
// The windows of the forms contract (forms_contract.h), which a backend's own window tests may
// load too.

#include <string_view>

#include "platform/layout.h"

namespace kaleidra::forms_contract {

// Every control caption is unique, so that a backend may find a control's native window by it.
inline constexpr ControlLayout kControls[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .caption = "枠", .rect = {300, 150, 3000, 1200}},
    {.name = "Option1",
     .kind = ControlKind::OptionButton,
     .caption = "一",
     .rect = {150, 300, 900, 300},
     .container = "Frame1",
     .tabIndex = 1},
    {.name = "Option2",
     .kind = ControlKind::OptionButton,
     .caption = "二",
     .rect = {150, 750, 900, 300},
     .container = "Frame1",
     .tabIndex = 2},
    {.name = "Option3",
     .kind = ControlKind::OptionButton,
     .caption = "三",
     .rect = {2100, 1500, 900, 300},
     .tabIndex = 3},
    {.name = "Check1",
     .kind = ControlKind::CheckBox,
     .caption = "印",
     .rect = {300, 1500, 1500, 300},
     .tabIndex = 4,
     .font = {"ＭＳ Ｐ明朝", 9, kShiftJisCharset},
     .foreColour = kBlue},
    {.name = "Text1",
     .kind = ControlKind::TextBox,
     .rect = {300, 1950, 1500, 300},
     .tabIndex = 0,
     .masked = true},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .caption = "OK",
     .rect = {2100, 1950, 900, 372},
     .tabIndex = 5},
    {.name = "Picture1",
     .kind = ControlKind::PictureBox,
     .rect = {3450, 150, 1500, 1500},
     .backColour = kBlack},
    {.name = "Image1",
     .kind = ControlKind::Image,
     .rect = {3450, 1800, 384, 384},
     .picture = Picture::ProgramIcon},
};

inline constexpr WindowLayout kFormA = {
    .name = "FormA",
    .caption = "甲",
    .keyPreview = true,
    .clientWidth = 5400,
    .clientHeight = 2700,
    .controls = kControls,
};

inline constexpr WindowLayout kFormB = {
    .name = "FormB", .caption = "乙", .clientWidth = 1500, .clientHeight = 1500, .controls = {}};

// A third plain window, for a chain of openers.
inline constexpr WindowLayout kFormC = {
    .name = "FormC", .caption = "丁", .clientWidth = 1500, .clientHeight = 1500, .controls = {}};

// A window that holds the screen, kept small so that the others stay in sight.
inline constexpr WindowLayout kHolder = {
    .name = "Holder",
    .caption = "丙",
    .border = Border::None,
    .controlBox = false,
    .showInTaskbar = false,
    .holdsScreen = true,
    .clientWidth = 1500,
    .clientHeight = 1500,
    .controls = {},
};

inline const WindowLayout* LayoutNamed(std::string_view name) {
  for (const WindowLayout* layout : {&kFormA, &kFormB, &kFormC, &kHolder}) {
    if (layout->name == name) return layout;
  }
  return nullptr;
}

}  // namespace kaleidra::forms_contract
