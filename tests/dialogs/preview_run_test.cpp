// A preview run inside the host's preview window.

#include <gtest/gtest.h>

#include "program_run.h"

namespace kaleidra::testing {
namespace {

// 66 in decimal, the number in the default command line below.
constexpr NativeWindow kHost = 0x42;

struct PreviewRun : ProgramRun {
  // Registers the host window but does not start the run, so a test can still change the screen or
  // queue events before it calls Start.
  explicit PreviewRun(PixelRect hostRect, const char* commandLine = "/p 66")
      : ProgramRun(commandLine) {
    backend.windows.AddForeignWindow("HostPreview", "", hostRect, kHost);
  }
};

// The host's edges in pixels, the screen's twips per pixel, and the preview size expected from
// them.
struct SizeCase {
  PixelRect host;
  double twipsPerPixel;
  double widthTwips, heightTwips;
};

// 3000 pixels is 45000 twips: far beyond 16 bits, still the host's size. At a fractional twips
// per pixel an odd size keeps its half twip, so that the window is the host's size exactly.
TEST(PreviewRun, TheWindowAndItsPictureCoverTheHostWindow) {
  // The size is the difference of the edges times the twips per pixel: 162 - 10 = 152 pixels at 15
  // gives 2280 twips. The host with no area still gets a window, and the one starting at -3 is 151
  // pixels wide.
  const SizeCase cases[] = {
      {{10, 20, 162, 132}, 15, 2280, 1680},
      {{0, 0, 3000, 2500}, 15, 45000, 37500},
      {{5, 5, 5, 5}, 15, 0, 0},
      {{0, 0, 151, 113}, 7.5, 1132.5, 847.5},
      {{-3, 0, 148, 113}, 1440.0 / 144.5, 151 * (1440.0 / 144.5), 113 * (1440.0 / 144.5)}};
  for (const SizeCase& c : cases) {
    PreviewRun run(c.host);
    // Set before Start, so that the preview is sized with this case's twips per pixel.
    run.backend.windows.SetScreen(
        {1024 * c.twipsPerPixel, 768 * c.twipsPerPixel, c.twipsPerPixel, c.twipsPerPixel});
    run.Start();
    HeadlessWindow* preview = run.Window("Form3");
    ASSERT_NE(preview, nullptr);
    const TwipsRect expected{0, 0, c.widthTwips, c.heightTwips};
    EXPECT_EQ(preview->Geometry(), expected);
    EXPECT_EQ(preview->ControlGeometry("prev"), expected);
    EXPECT_TRUE(preview->ControlVisible("prev"));
    EXPECT_FALSE(preview->ControlVisible("Label1"));
    EXPECT_TRUE(preview->Visible());
    EXPECT_EQ(preview->Parent(), kHost);
  }
}

// The host shrinks and grows again: the window and its picture follow, each time.
TEST(PreviewRun, ThePreviewFollowsItsHostsSize) {
  PreviewRun run({0, 0, 640, 480});
  run.Start();
  const struct { int width, height; } sizes[] = {{320, 240}, {800, 600}, {0, 0}};
  for (const auto& size : sizes) {
    // Emptied for each size, so that the log check below proves exactly one Resize per change of
    // the host.
    run.backend.forms.ClearLog();
    run.backend.windows.ResizeForeignWindow(kHost, size.width, size.height);
    const TwipsRect expected{0, 0, size.width * 15.0, size.height * 15.0};
    HeadlessWindow* preview = run.Window("Form3");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Geometry(), expected);
    EXPECT_EQ(preview->ControlGeometry("prev"), expected);
    EXPECT_EQ(run.backend.forms.Log(), std::vector<std::string>{"Form3.Resize"});
  }
}

TEST(PreviewRun, ActivatingThePreviewShowsNothingMore) {
  PreviewRun run({0, 0, 152, 112});
  run.Start();
  // Shows the window a second time. The label must stay hidden, though its caption is still there.
  run.backend.forms.ShowWindow(*run.Window("Form3"));
  EXPECT_FALSE(run.Window("Form3")->ControlVisible("Label1"));
  EXPECT_EQ(run.Window("Form3")->ControlCaption("Label1"), "テスト");
}

TEST(PreviewRun, TheRunEndsWhenTheHostWindowIsGone) {
  PreviewRun run({0, 0, 152, 112});
  run.Start();
  run.backend.forms.ClearLog();
  run.backend.windows.DestroyForeignWindow(kHost);
  EXPECT_TRUE(run.Ended());
  // The host's end closes the form through both handlers, QueryUnload first.
  const std::vector<std::string> closed = {"Form3.QueryUnload", "Form3.Unload"};
  EXPECT_EQ(run.backend.forms.Log(), closed);
}

TEST(PreviewRun, AHostThatGoesAwayDuringStartUpLeavesNoWindow) {
  PreviewRun run({0, 0, 152, 112});
  // Runs inside the DoEvents call of StartPreview, after Form3 is loaded and before it gets its
  // parent. The host passes the first WindowRect check and fails the second, which unloads the
  // form.
  run.backend.windows.QueueDuringDoEvents(
      [&run] { run.backend.windows.DestroyForeignWindow(kHost); });
  run.Start();
  EXPECT_TRUE(run.Ended());
}

TEST(PreviewRun, AHostNumberThatNamesNoWindowOpensNothing) {
  // 67 is a number no window has; "/p" and "/p x" hold no number and give 0. 4294967362 is 2^32 +
  // 66 and would hit the host if it were cut to 32 bits, and -66 is refused as negative.
  for (const char* commandLine : {"/p 67", "/p", "/p x", "/p 4294967362", "/p -66"}) {
    PreviewRun run({0, 0, 152, 112}, commandLine);
    run.Start();
    EXPECT_TRUE(run.Ended()) << commandLine;
  }
}

}  // namespace
}  // namespace kaleidra::testing
