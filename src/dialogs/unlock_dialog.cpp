#include "dialogs/unlock_dialog.h"

#include <string>

#include "dialogs/window_placement.h"
#include "settings/password_verifier.h"
#include "settings/settings.h"

namespace kaleidra {
namespace {

constexpr std::string_view kForm4 = "Form4";
// The saver window is named, never included: the dialog sits below the saver in the layers.
constexpr std::string_view kSaverWindow = "Form1";
constexpr int kEnterKey = 13;

constexpr ControlLayout kControls[] = {
    {.name = "Label1",
     .kind = ControlKind::Label,
     .caption = "パスワードを入力して下さい",
     .rect = {600, 120, 2292, 252}},
    {.name = "Text1",
     .kind = ControlKind::TextBox,
     .rect = {120, 480, 3252, 372},
     .tabIndex = 0,
     .masked = true},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .caption = "OK",
     .rect = {480, 960, 1092, 372},
     .tabIndex = 1},
    {.name = "Command2",
     .kind = ControlKind::Button,
     .caption = "キャンセル",
     .rect = {1920, 960, 1092, 372},
     .tabIndex = 2},
};

constexpr WindowLayout kLayout = {
    .name = kForm4,
    .caption = "Kaleidra",
    .border = Border::FixedSingle,
    .controlBox = true,
    .clientWidth = 3504,
    .clientHeight = 1464,
    .controls = kControls,
};

}  // namespace

const WindowLayout& Form4Layout() { return kLayout; }

Form4::Form4(Services services, RunState& run, PointerTracker& tracker)
    : services_(services), run_(run), tracker_(tracker) {}

void Form4::Load() {
  if (Window* self = services_.forms.Find(kForm4))
    CentreOnScreen(*self, services_.windows.Screen());
  SetSaverPointer(MousePointer::Default);
}

void Form4::Click(std::string_view control) {
  Window* self = services_.forms.Find(kForm4);
  if (self == nullptr) return;
  if (control == "Command1") CheckPassword(*self);
  if (control == "Command2") Cancel();
}

void Form4::KeyDown(std::string_view control, int keyCode) {
  if (control != "Text1" || keyCode != kEnterKey) return;
  if (Window* self = services_.forms.Find(kForm4)) CheckPassword(*self);
}

void Form4::MouseMove(std::string_view control, double x, double y) {
  if (control.empty()) tracker_.TrackPointer(x, y);
}

void Form4::CheckPassword(Window& self) {
  // PASW is read at every try, so that a password registered meanwhile counts at once.
  const std::string stored = Settings(services_.store).Read(SettingKey::PASW);
  std::string typed = self.Text("Text1");
  const bool matches = PasswordMatches(typed, stored, services_.passwords);
  WipeSecret(typed);
  self.SetText("Text1", "");
  if (matches) {
    // Approved before the saver closes, so that its close starts no relaunch. Unloading a saver
    // that was already closed from outside does nothing and never brings it back.
    run_.ExitApproved = true;
    services_.forms.Unload(kSaverWindow);
    services_.forms.Unload(kForm4);
    return;
  }
  services_.windows.ShowMessageBox("パスワードが違います", "エラー");
}

void Form4::Cancel() {
  SetSaverPointer(MousePointer::Invisible);
  services_.forms.Unload(kForm4);
}

void Form4::SetSaverPointer(MousePointer pointer) {
  // Found by name, so that a saver closed from outside is left closed.
  if (Window* saver = services_.forms.Find(kSaverWindow)) saver->SetMousePointer(pointer);
}

}  // namespace kaleidra
