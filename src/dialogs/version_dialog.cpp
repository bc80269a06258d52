/*
 * Describes the version window and, as it loads, aligns it with the settings window; its OK button
 * unloads it. Both windows are found by name in the Forms it was given, and the placement happens
 * in Load, which runs while the window is still hidden.
 */
#include "dialogs/version_dialog.h"

namespace kaleidra {
namespace {

constexpr std::string_view kVersionWindow = "I_VER";
constexpr std::string_view kSettingsWindow = "Form2";

// The gaps in the version text are ideographic spaces.
constexpr ControlLayout kControls[] = {
    {.name = "Image1",
     .kind = ControlKind::Image,
     .rect = {120, 120, 384, 384},
     .picture = Picture::ProgramIcon},
    {.name = "Label1",
     .kind = ControlKind::Label,
     .caption = "Kaleidra　Ｖｅｒｓｉｏｎ　２．０３",
     .rect = {600, 240, 3732, 252},
     .font = {"ＭＳ Ｐ明朝", 10.2, kShiftJisCharset},
     .foreColour = kBlue},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .caption = "OK",
     .rect = {3480, 600, 732, 252},
     .tabIndex = 0},
};

constexpr WindowLayout kLayout = {
    .name = kVersionWindow,
    .caption = "Kaleidraのﾊﾞｰｼﾞｮﾝ情報",
    .border = Border::Sizable,
    .controlBox = false,
    .clientWidth = 4284,
    .clientHeight = 912,
    .controls = kControls,
};

}  // namespace

const WindowLayout& I_VERLayout() { return kLayout; }

void I_VER::Load() {
  Window* self = forms_.Find(kVersionWindow);
  const Window* settings = forms_.Find(kSettingsWindow);
  // With no settings window loaded there is nothing to align with, so the window keeps the
  // geometry it was created with.
  if (self == nullptr || settings == nullptr) return;
  // Right and top edges flush with the settings dialog's.
  const TwipsRect own = self->Geometry();
  const TwipsRect against = settings->Geometry();
  // Only the position changes: settings at left 3000 and width 6000 with an own width of 4400 give
  // left 4600.
  self->SetGeometry(
      TwipsRect{against.left + against.width - own.width, against.top, own.width, own.height});
}

void I_VER::Click(std::string_view control) {
  if (control == "Command1") forms_.Unload(kVersionWindow);
}

}  // namespace kaleidra
