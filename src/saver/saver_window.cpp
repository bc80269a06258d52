#include "saver/saver_window.h"

#include <optional>

#include "dialogs/window_placement.h"
#include "render/diagnostics.h"
#include "saver/batch_table.h"
#include "settings/setting_texts.h"
#include "settings/settings.h"

namespace kaleidra {
namespace {

constexpr std::string_view kSaverWindow = "Form1";
constexpr std::string_view kDrawingArea = "Picture1";
constexpr std::string_view kFocusBox = "picfocus";

// The hidden test buttons sit in one row along the top edge; nothing shows them.
constexpr ControlLayout kControls[] = {
    {.name = "Picture1",
     .kind = ControlKind::PictureBox,
     .rect = {600, 600, 648, 444},
     .visible = false,
     .backColour = kBlack,
     .picture = Picture::Black54x37,
     .autoSize = true,
     .paintsAtStandardDpi = true},
    {.name = "picfocus", .kind = ControlKind::PictureBox, .rect = {3960, 3960, 732, 492}},
    {.name = "imgcur",
     .kind = ControlKind::Image,
     .rect = {5040, 3960, 408, 408},
     .visible = false,
     .border = true,
     .picture = Picture::TransparentIcon},
    {.name = "Timer1", .kind = ControlKind::Timer, .interval = kBatchIntervalMs},
    {.name = "Command7",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画２",
     .rect = {0, 0, 1452, 372},
     .visible = false},
    {.name = "Command8",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画３",
     .rect = {1440, 0, 1092, 372},
     .visible = false},
    {.name = "Command9",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画４（３回）",
     .rect = {2520, 0, 972, 372},
     .visible = false},
    {.name = "Command3",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画１",
     .rect = {3480, 0, 1572, 372},
     .visible = false},
    {.name = "Command5",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画５（５回）",
     .rect = {5040, 0, 1332, 372},
     .visible = false},
    {.name = "Command6",
     .kind = ControlKind::Button,
     .caption = "ＡＰＩ描画６（４回）",
     .rect = {6360, 0, 1212, 372},
     .visible = false},
};

constexpr WindowLayout kLayout = {
    .name = kSaverWindow,
    .caption = "SCREEN",
    .border = Border::None,
    .controlBox = false,
    .maximised = true,
    .showInTaskbar = false,
    .keyPreview = true,
    .holdsScreen = true,
    .backColour = kBlack,
    .controls = kControls,
};

std::optional<DiagnosticCommand> DiagnosticOfButton(std::string_view control) {
  if (control == "Command3") return DiagnosticCommand::TestPattern;
  if (control == "Command7") return DiagnosticCommand::OneFrame;
  if (control == "Command8") return DiagnosticCommand::FiveFrames;
  if (control == "Command9") return DiagnosticCommand::ClearThreeFrames;
  if (control == "Command5") return DiagnosticCommand::ClearFiveFrames;
  if (control == "Command6") return DiagnosticCommand::ClearFourFrames;
  return std::nullopt;
}

void CoverSaverRectangle(Window& window, const RunState& run, const ScreenMetrics& screen) {
  window.SetGeometry(SaverRectangleInTwips(run, screen));
}

// The window spans every monitor; the area sits in the middle of the primary one.
void PlaceDrawingArea(Window& window, const RunState& run, const ScreenMetrics& screen) {
  TwipsRect area = CentredOnScreen(screen, kDrawingAreaWidthTwips, kDrawingAreaHeightTwips);
  const TwipsRect saver = SaverRectangleInTwips(run, screen);
  area.left -= saver.left;
  area.top -= saver.top;
  window.SetControlGeometry(kDrawingArea, area);
}

}  // namespace

const WindowLayout& Form1Layout() { return kLayout; }

void SetSaverRectangle(RunState& run, const ScreenMetrics& screen) {
  const PixelRect& all = screen.allMonitors;
  run.SaverLeft = all.left;
  run.SaverTop = all.top;
  run.SaverWidth = static_cast<ScreenPixels>(all.right) - all.left;
  run.SaverHeight = static_cast<ScreenPixels>(all.bottom) - all.top;
}

Form1::Form1(Services services, RunState& run, RendererState& renderer, InputWatch& watch)
    : services_(services), run_(run), renderer_(renderer), watch_(watch) {}

void Form1::Activate() {
  Window* self = services_.forms.Find(kSaverWindow);
  if (self == nullptr || run_.ExitApproved) return;
  PlaceDrawingArea(*self, run_, services_.windows.Screen());
  self->SetControlVisible(kDrawingArea, true);
}

void Form1::ScreenChanged() {
  Window* self = services_.forms.Find(kSaverWindow);
  if (self == nullptr) return;
  const ScreenMetrics screen = services_.windows.Screen();
  SetSaverRectangle(run_, screen);
  CoverSaverRectangle(*self, run_, screen);
  PlaceDrawingArea(*self, run_, screen);
}

void Form1::QueryUnload() {
  if (!run_.PasswordProtected || run_.ExitApproved) return;
  // Closed from outside under the lock: a new saver takes over. "/G" lets it past the
  // single-copy guard while this window still exists.
  Settings(services_.store).Write(SettingKey::KIDOU, "1");
  services_.windows.StartProcess(run_.ProgramPath, {"/S", "/G"});
  services_.windows.HandOverScreen();
}

void Form1::KeyPress(int /*character*/) { watch_.KeyRule(); }

void Form1::MouseMove(std::string_view control, double x, double y) {
  if (control.empty() || control == kDrawingArea) watch_.MouseRule(x, y);
}

void Form1::Timer(std::string_view control) {
  Window* self = services_.forms.Find(kSaverWindow);
  if (control != "Timer1" || self == nullptr) return;
  run_.SkipFirstInput = false;
  DrawingSurface& area = self->Surface(kDrawingArea);
  PaintBatch(renderer_, area, [this, &area] { return ClearAndPump(area); });
}

void Form1::Click(std::string_view control) {
  Window* self = services_.forms.Find(kSaverWindow);
  const std::optional<DiagnosticCommand> command = DiagnosticOfButton(control);
  if (self == nullptr || !command) return;
  DrawingSurface& area = self->Surface(kDrawingArea);
  RunDiagnostic(*command, renderer_, area, [this, &area] { return ClearAndPump(area); });
}

// The events run here may end the run; the caller then paints nothing more on a window that
// is gone. The cleared area is presented first, so that it shows while the events run.
bool Form1::ClearAndPump(DrawingSurface& area) {
  area.Clear();
  area.Present();
  services_.windows.DoEvents();
  return services_.forms.Find(kSaverWindow) != nullptr;
}

void ShowSaver(Services services, const RunState& run, Form1& saver) {
  Window& window = services.forms.Load(Form1Layout(), saver);
  window.SetLocked(run.PasswordProtected);
  CoverSaverRectangle(window, run, services.windows.Screen());
  // Out of sight left of the window, yet holding the focus, so that key preview sees every key.
  window.SetControlGeometry(kFocusBox, TwipsRect{-50, 0, 30, 30});
  window.Show();
  window.SetFocus(kFocusBox);
  window.Hide();
  window.SetMousePointer(MousePointer::Invisible);
  window.Show();
  services.windows.MakeTopmost(window.Handle());
}

// Settings that only a hand edit could produce take the answers of the settings conversions:
// a MODE that is no mode code paints nothing, a colour that is no colour is blue, a SYURUI that
// is no number picks seeds by the time of day.
void ReadRendererSettings(const Settings& settings, RendererState& renderer) {
  renderer.seedVariant = SeedStyleIsTimeLinked(settings.Read(SettingKey::SYURUI))
                             ? SeedVariant::TimeLinked
                             : SeedVariant::Random;
  renderer.ColourMode = ColourModeFromSetting(settings.Read(SettingKey::MODE));
  renderer.CurrentColour = ChosenColourFromSetting(settings.Read(SettingKey::SENTAKU_COLORN));
}

}  // namespace kaleidra
