#include "dialogs/settings_dialog.h"

#include <array>
#include <string>

#include "dialogs/window_placement.h"
#include "settings/password_verifier.h"
#include "settings/setting_texts.h"
#include "settings/settings.h"

namespace kaleidra {
namespace {

constexpr std::string_view kSettingsWindow = "Form2";
constexpr Font kMinchoBlue9 = {"ＭＳ Ｐ明朝", 9, kShiftJisCharset};

// Option k is mode k; the order on the screen is another one (Option7 sits last).
constexpr std::array<std::string_view, 11> kOptionNames = {
    "",        "Option1", "Option2", "Option3", "Option4", "Option5",
    "Option6", "Option7", "Option8", "Option9", "Option10"};
constexpr int kModeCodeOffset = 50;
// What the mode conversion answers for a MODE that is no mode code.
constexpr int kNoMode = 0;

constexpr ControlLayout kControls[] = {
    {.name = "Frame1",
     .kind = ControlKind::Frame,
     .caption = "カラー設定",
     .rect = {120, 120, 5652, 1812},
     .tabIndex = 1},
    {.name = "Option1",
     .kind = ControlKind::OptionButton,
     .caption = "設定無し",
     .rect = {240, 360, 1692, 252},
     .container = "Frame1",
     .tabIndex = 2},
    {.name = "Option2",
     .kind = ControlKind::OptionButton,
     .caption = "単色指定",
     .rect = {240, 720, 1212, 252},
     .container = "Frame1",
     .tabIndex = 3},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .caption = "色設定",
     .rect = {1440, 720, 852, 252},
     .container = "Frame1",
     .tabIndex = 4},
    {.name = "Option3",
     .kind = ControlKind::OptionButton,
     .caption = "３色上書き",
     .rect = {240, 1080, 2052, 252},
     .container = "Frame1",
     .tabIndex = 5},
    {.name = "Option4",
     .kind = ControlKind::OptionButton,
     .caption = "６色上書き",
     .rect = {2640, 360, 1212, 252},
     .container = "Frame1",
     .tabIndex = 6},
    {.name = "Option5",
     .kind = ControlKind::OptionButton,
     .caption = "６色混合１",
     .rect = {2640, 720, 1092, 252},
     .container = "Frame1",
     .tabIndex = 7},
    {.name = "Option6",
     .kind = ControlKind::OptionButton,
     .caption = "６色混合２",
     .rect = {2640, 1080, 1452, 252},
     .container = "Frame1",
     .tabIndex = 8,
     .font = kMinchoBlue9,
     .foreColour = kBlue},
    {.name = "Option8",
     .kind = ControlKind::OptionButton,
     .caption = "６色混合３",
     .rect = {4200, 360, 1212, 252},
     .container = "Frame1",
     .tabIndex = 9},
    {.name = "Option9",
     .kind = ControlKind::OptionButton,
     .caption = "６色混合４",
     .rect = {4200, 720, 1332, 252},
     .container = "Frame1",
     .tabIndex = 10},
    {.name = "Option10",
     .kind = ControlKind::OptionButton,
     .caption = "６色乱数１",
     .rect = {4200, 1080, 1212, 252},
     .container = "Frame1",
     .tabIndex = 11},
    {.name = "Option7",
     .kind = ControlKind::OptionButton,
     .caption = "６色乱数２",
     .rect = {4200, 1440, 1212, 252},
     .container = "Frame1",
     .tabIndex = 12},
    {.name = "Check2",
     .kind = ControlKind::CheckBox,
     .caption = "周期的な表示をしない",
     .rect = {120, 2040, 2172, 252},
     .tabIndex = 13,
     .font = kMinchoBlue9,
     .foreColour = kBlue},
    {.name = "Check1",
     .kind = ControlKind::CheckBox,
     .caption = "ﾊﾟｽﾜｰﾄﾞによる保護",
     .rect = {120, 2280, 2172, 372},
     .tabIndex = 14},
    {.name = "Command2",
     .kind = ControlKind::Button,
     .caption = "バージョン",
     .rect = {3120, 2040, 1092, 372},
     .tabIndex = 15},
    {.name = "Label2",
     .kind = ControlKind::Label,
     .caption = "ﾊﾟｽﾜｰﾄﾞ",
     .rect = {120, 2760, 852, 252},
     .tabIndex = 0},
    {.name = "Text2",
     .kind = ControlKind::TextBox,
     .rect = {1080, 2760, 1932, 264},
     .tabIndex = 16,
     .masked = true},
    {.name = "Command5",
     .kind = ControlKind::Button,
     .caption = "登録",
     .rect = {3120, 2640, 1092, 372},
     .tabIndex = 17},
    {.name = "Command6",
     .kind = ControlKind::Button,
     .caption = "終了",
     .rect = {4680, 2640, 1092, 372},
     .tabIndex = 18},
    // The colour picker is no control here: it is the window system's modal dialog.
};

constexpr WindowLayout kLayout = {
    .name = kSettingsWindow,
    .caption = "設定",
    .border = Border::FixedSingle,
    .controlBox = true,
    .clientWidth = 5904,
    .clientHeight = 3144,
    .controls = kControls,
};

constexpr std::string_view kErrorTitle = "エラー";
constexpr std::string_view kSettingNotSaved = "設定を保存できませんでした";
constexpr std::string_view kPasswordNotSaved = "パスワードを保存できませんでした";

SettingKey CheckBoxKey(std::string_view control) {
  return control == "Check1" ? SettingKey::PASW_SET : SettingKey::SYURUI;
}

int ModeOfOption(std::string_view control) {
  for (int mode = 1; mode < static_cast<int>(kOptionNames.size()); ++mode) {
    if (kOptionNames[mode] == control) return mode;
  }
  return kNoMode;
}

}  // namespace

const WindowLayout& Form2Layout() { return kLayout; }

Form2::Form2(Services services, I_VER& version) : services_(services), version_(version) {}

void Form2::Load() {
  Window* self = services_.forms.Find(kSettingsWindow);
  if (self == nullptr) return;
  CentreOnScreen(*self, services_.windows.Screen());
  const Settings settings(services_.store);
  // A hand-edited box value other than "1" shows a clear box; it is stored again only when
  // the user clicks the box.
  SetFromCode(*self, "Check1", CheckBoxValueFromSetting(settings.Read(SettingKey::PASW_SET)));
  SetFromCode(*self, "Check2", CheckBoxValueFromSetting(settings.Read(SettingKey::SYURUI)));
  // A MODE that is no mode code selects nothing and stays stored until the user picks one.
  const int mode = ColourModeFromSetting(settings.Read(SettingKey::MODE));
  if (mode != kNoMode) SetFromCode(*self, kOptionNames[mode], 1);
  // Held from the stored colour, so that opening the picker and cancelling changes nothing.
  heldColour_ = ChosenColourFromSetting(settings.Read(SettingKey::SENTAKU_COLORN));
}

void Form2::Unload() { services_.forms.Unload(I_VERLayout().name); }

void Form2::Click(std::string_view control) {
  Window* self = services_.forms.Find(kSettingsWindow);
  if (self == nullptr) return;
  if (control == "Command5") return RegisterPassword(*self);
  if (control == "Command2") return services_.forms.Load(I_VERLayout(), version_).Show();
  if (control == "Command6") return services_.forms.Unload(kSettingsWindow);
  if (StoreChoice(*self, control)) return;
  // The control shows what the store holds, never a choice that was lost.
  ShowStoredChoice(*self, control);
  services_.windows.ShowMessageBox(kSettingNotSaved, kErrorTitle);
}

// Stores the value as a user's click would, whenever it differs from the design value (0). Only
// what was just read is written back (a missing MODE as the mode 1 it reads as), so a refused
// write loses nothing and is not reported.
void Form2::SetFromCode(Window& self, std::string_view control, int value) {
  self.SetValue(control, value);
  if (value != 0) StoreChoice(self, control);
}

// Stores the option button, check box or colour; true when that write stuck or the control
// stores nothing.
bool Form2::StoreChoice(Window& self, std::string_view control) {
  const Settings settings(services_.store);
  if (const int mode = ModeOfOption(control); mode != kNoMode) {
    return settings.Write(SettingKey::MODE, SettingText(kModeCodeOffset + mode));
  }
  if (control == "Check1" || control == "Check2") {
    return settings.Write(CheckBoxKey(control), SettingText(self.Value(control)));
  }
  if (control == "Command1") {
    // A cancel answers the held colour, which is stored all the same.
    heldColour_ = services_.windows.ChooseColour(heldColour_);
    return settings.Write(SettingKey::SENTAKU_COLORN, SettingText(heldColour_));
  }
  return true;
}

void Form2::ShowStoredChoice(Window& self, std::string_view control) {
  const Settings settings(services_.store);
  if (ModeOfOption(control) != kNoMode) {
    const int mode = ColourModeFromSetting(settings.Read(SettingKey::MODE));
    for (int k = 1; k < static_cast<int>(kOptionNames.size()); ++k) {
      self.SetValue(kOptionNames[k], k == mode ? 1 : 0);
    }
  } else if (control == "Check1" || control == "Check2") {
    self.SetValue(control, CheckBoxValueFromSetting(settings.Read(CheckBoxKey(control))));
  } else if (control == "Command1") {
    heldColour_ = ChosenColourFromSetting(settings.Read(SettingKey::SENTAKU_COLORN));
  }
}

// A password that was not stored stays in the box for another try. PASW_SET is not touched, so
// a lock that was on keeps the password it had.
void Form2::RegisterPassword(Window& self) {
  std::string typed = self.Text("Text2");
  const bool stored =
      Settings(services_.store)
          .Write(SettingKey::PASW, MakePasswordVerifier(typed, services_.passwords));
  WipeSecret(typed);
  if (!stored) return services_.windows.ShowMessageBox(kPasswordNotSaved, kErrorTitle);
  self.SetText("Text2", "");
}

}  // namespace kaleidra
