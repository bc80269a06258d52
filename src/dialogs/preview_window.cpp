#include "dialogs/preview_window.h"

#include "dialogs/window_placement.h"

namespace kaleidra {
namespace {

constexpr std::string_view kForm3 = "Form3";

// Label1 stays hidden for good: nothing in a preview is meant to show it.
constexpr ControlLayout kControls[] = {
    {.name = "prev",
     .kind = ControlKind::Image,
     .rect = {600, 360, 960, 600},
     .picture = Picture::Preview,
     .stretch = true},
    {.name = "Label1",
     .kind = ControlKind::Label,
     .caption = "テスト",
     .rect = {2280, 360, 720, 240},
     .visible = false,
     .font = {"ＭＳ ゴシック", 12, kShiftJisCharset},
     .autoSize = true},
};

constexpr WindowLayout kLayout = {
    .name = kForm3,
    .caption = "Form3",
    .border = Border::None,
    .controlBox = false,
    .showInTaskbar = false,
    .clientWidth = 5976,
    .clientHeight = 4776,
    .controls = kControls,
};

}  // namespace

const WindowLayout& Form3Layout() { return kLayout; }

void Form3::Resize() {
  Window* self = forms_.Find(kForm3);
  if (self == nullptr) return;
  const TwipsRect now = self->Geometry();
  self->SetControlGeometry("prev", TwipsRect{0, 0, now.width, now.height});
}

void ShowPreview(Forms& forms, WindowSystem& windows, const RunState& run) {
  Window* preview = forms.Find(kForm3);
  if (preview == nullptr) return;
  const TwipsRect rect = SaverRectangleInTwips(run, windows.Screen());
  preview->SetGeometry(rect);
  preview->SetControlGeometry("prev", TwipsRect{0, 0, rect.width, rect.height});
  preview->SetControlVisible("prev", true);
  windows.DoEvents();
  // The host may have gone away while events ran; its preview then went with it.
  if (Window* still = forms.Find(kForm3)) still->Show();
}

}  // namespace kaleidra
