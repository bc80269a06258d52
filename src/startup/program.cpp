#include "startup/program.h"

#include "render/frame.h"
#include "settings/setting_texts.h"
#include "settings/settings.h"

namespace kaleidra {
namespace {

constexpr std::string_view kFirstStartColour = "16711680";  // blue

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

Program::Program(Services services)
    : services_(services),
      watch_(services, run_, form4_),
      form4_(services, run_, watch_),
      form1_(services, run_, renderer_, watch_),
      version_(services.forms),
      form2_(services, version_),
      form3_(services.forms) {}

void Program::Start() {
  const Settings settings(services_.store);
  const std::string commandLine = services_.windows.CommandLine();
  ReadSettings();
  const std::string foregroundClass = services_.windows.ForegroundWindowClass();
  // Only a KIDOU reading as 1 is reset here; any other hand edit waits for the write below.
  if (SettingEqualsNumber(settings.Read(SettingKey::KIDOU), 1)) {
    settings.Write(SettingKey::KIDOU, "0");
  }
  if (!IsRelaunch(commandLine) && AnotherCopyInFront(foregroundClass)) return;
  const std::string switchText = SwitchOf(commandLine);
  if (AsciiUpper(switchText) != "/S") settings.Write(SettingKey::KIDOU, "0");
  const NativeWindow host = HostWindowOf(commandLine);
  PrepareRenderer(renderer_);
  Dispatch(RunOfSwitch(switchText), host, IsRelaunch(commandLine));
}

// A PASW_SET other than 1 is no lock.
void Program::ReadSettings() {
  const Settings settings(services_.store);
  if (settings.Read(SettingKey::SENTAKU_COLORN) == kMissingSetting) {
    // A refusal is not shown: the missing colour reads as blue all the same, and the next
    // start stores it again.
    settings.Write(SettingKey::SENTAKU_COLORN, kFirstStartColour);
  }
  ReadRendererSettings(settings, renderer_);
  run_.ProgramPath = services_.windows.ModulePath();
  run_.PasswordProtected = LockFromSetting(settings.Read(SettingKey::PASW_SET));
}

// Both searches are made, as the window system sees them, before either answer counts.
bool Program::AnotherCopyInFront(const std::string& foregroundClass) {
  const bool saverInFront = services_.windows.FindWindowByTitle(foregroundClass, "SCREEN") != 0;
  const bool settingsInFront = services_.windows.FindWindowByTitle(foregroundClass, "設定") != 0;
  return saverInFront || settingsInFront;
}

void Program::Dispatch(Run run, NativeWindow host, bool relaunch) {
  switch (run) {
    case Run::Preview:
      return StartPreview(host);
    case Run::Saver:
      return StartSaver(relaunch);
    case Run::Settings:
      return StartSettings();
    case Run::None:
      return;
  }
}

void Program::StartPreview(NativeWindow host) {
  PixelRect rect;
  // A preview inside a window that does not exist could never be seen, nor be closed by its
  // host: such a run opens nothing and ends at once.
  if (!services_.windows.WindowRect(host, rect)) return;
  run_.SaverLeft = 0;
  run_.SaverTop = 0;
  run_.SaverWidth = static_cast<ScreenPixels>(rect.right) - rect.left;
  run_.SaverHeight = static_cast<ScreenPixels>(rect.bottom) - rect.top;
  services_.forms.Load(Form3Layout(), form3_);
  services_.windows.DoEvents();
  const Window* preview = services_.forms.Find(Form3Layout().name);
  if (preview == nullptr) return;
  // The host may have gone while events ran, before the preview became its child and would
  // have gone with it.
  if (PixelRect stillThere; !services_.windows.WindowRect(host, stillThere)) {
    return services_.forms.Unload(Form3Layout().name);
  }
  services_.windows.SetParentWindow(preview->Handle(), host);
  ShowPreview(services_.forms, services_.windows, run_);
}

// Of two savers started at the same moment, which the guard's window search cannot tell apart,
// the second ends here as quietly as the guard would end it.
void Program::StartSaver(bool relaunch) {
  if (!services_.windows.ClaimSaverRun(relaunch)) return;
  run_.SkipFirstInput = true;
  run_.ExitApproved = false;
  SetSaverRectangle(run_, services_.windows.Screen());
  ShowSaver(services_, run_, form1_);
}

void Program::StartSettings() {
  services_.windows.DoEvents();
  services_.forms.Load(Form2Layout(), form2_).Show();
}

}  // namespace kaleidra
