// Start-up from the command line to the one window of the run, on the headless backend.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "program_run.h"

namespace kaleidra::testing {
namespace {

// Given both to the foreign window and to the foreground, so that the two match and the window
// counts as a copy in front.
constexpr const char* kOtherCopysClass = "OtherCopyClass";

// An empty list of windows means the run is over as soon as start-up returns.
struct DispatchCase {
  const char* commandLine;
  std::vector<std::string> windows;
};

TEST(StartUp, EachSwitchOpensExactlyOneWindowOrNone) {
  const DispatchCase cases[] = {
      {"/s", {"Form1"}},  {"  /S", {"Form1"}}, {"/S /G", {"Form1"}},
      {"/sx", {"Form1"}}, {"/c", {"Form2"}},   {"/c:1234", {"Form2"}},
      {"", {"Form2"}},    {"   ", {"Form2"}},  {"/x", {}},
      {"/", {}},          {"s", {}},
  };
  for (const DispatchCase& c : cases) {
    ProgramRun run(c.commandLine);
    run.Start();
    // Comparing the whole list also fails on a second window, not just on a wrong or missing one.
    EXPECT_EQ(run.backend.forms.LoadedWindows(), c.windows) << '"' << c.commandLine << '"';
  }
}

struct GuardCase {
  const char* titleInFront;
  const char* commandLine;
  bool ends;
};

// Both titles, "SCREEN" and "設定", stop a saver start and a settings start alike, while "Other"
// stops neither. The relaunch mark counts in upper case alone: "/s /G" goes on, "/s /g" ends.
TEST(StartUp, TheGuardEndsAStartBesideACopyInFrontUnlessItIsARelaunch) {
  const GuardCase cases[] = {
      {"SCREEN", "/s", true},   {"SCREEN", "/s /G", false}, {"SCREEN", "/s /g", true},
      {"SCREEN", "/c", true},   {"設定", "/s", true},       {"設定", "/c", true},
      {"設定", "/S /G", false}, {"Other", "/s", false},     {"Other", "/c", false},
  };
  for (const GuardCase& c : cases) {
    ProgramRun run(c.commandLine);
    run.backend.windows.AddForeignWindow(kOtherCopysClass, c.titleInFront, {0, 0, 10, 10});
    run.backend.windows.SetForegroundWindowClass(kOtherCopysClass);
    // Starts at "1" so that the reset to "0" can be seen even in a run that the guard ends.
    run.backend.store.Set("KIDOU", "1");
    run.Start();
    EXPECT_EQ(run.Ended(), c.ends) << c.titleInFront << " / " << c.commandLine;
    // The reset of KIDOU happens before the guard; nothing is stored after it.
    EXPECT_EQ(run.Stored("KIDOU"), "0");
    if (c.ends) {
      // The order matters: the default colour is stored first, then KIDOU is reset. The "1" set by
      // the test is not in the list, since Set is not recorded as a write.
      const std::vector<StoreWrite> expected = {{"SENTAKU_COLORN", "16711680"}, {"KIDOU", "0"}};
      EXPECT_EQ(run.backend.store.Writes(), expected) << c.titleInFront << " / " << c.commandLine;
    }
  }
}

// Two savers started at once find no window of each other: the run held by the first ends the
// second as the guard does, before any window or write; a relaunch, a preview and the settings
// go on.
TEST(StartUp, ASaverRunHeldByAnotherSaverEndsEveryStartOfASaverButARelaunch) {
  const struct {
    const char* commandLine;
    bool ends;
  } cases[] = {{"/s", true}, {"/S", true}, {"/S /G", false}, {"/c", false}};
  for (const auto& c : cases) {
    ProgramRun run(c.commandLine);
    // No foreign window is added, so nothing but the held run can end these starts.
    run.backend.windows.SetSaverRunHeldElsewhere(true);
    run.Start();
    EXPECT_EQ(run.Ended(), c.ends) << c.commandLine;
    if (c.ends) {
      // One write fewer than in the guard test: KIDOU is missing here, so there is no "1" to
      // reset.
      const std::vector<StoreWrite> expected = {{"SENTAKU_COLORN", "16711680"}};
      EXPECT_EQ(run.backend.store.Writes(), expected) << c.commandLine;
    }
  }
}

// The title alone is not enough. "SCREEN" belongs to a window of class "SomethingElse" while
// another class is in front, so the saver goes on.
TEST(StartUp, AWindowOfAnotherClassWithTheTitleIsNoCopyInFront) {
  ProgramRun run("/s");
  run.backend.windows.AddForeignWindow("SomethingElse", "SCREEN", {0, 0, 10, 10});
  run.backend.windows.SetForegroundWindowClass(kOtherCopysClass);
  run.Start();
  EXPECT_FALSE(run.Ended());
}

// "/x" opens no window, which shows that the colour is stored by start-up itself and not by a
// form. The text 16711680 is 0xFF0000, the value of kBlue.
TEST(StartUp, AFirstStartStoresBlueAsTheChosenColour) {
  ProgramRun run("/x");
  run.Start();
  EXPECT_EQ(run.Stored("SENTAKU_COLORN"), "16711680");
  EXPECT_EQ(run.program.Renderer().CurrentColour, kBlue);
}

struct KidouCase {
  const char* commandLine;
  const char* kidouBefore;  // nullptr: missing
  const char* kidouAfter;
};

// Two steps show here. A value equal to 1 as a number is reset, so "/s" turns "1.0" into "0" but
// leaves "x" alone. Starts other than the saver then store "0" whatever was there: "/p 5" replaces
// "x", and "/x" fills in a missing key.
TEST(StartUp, KidouIsResetAtEveryStartAndStoredByEveryStartButTheSaver) {
  const KidouCase cases[] = {
      {"/s", "1", "0"},     {"/S /G", "1", "0"}, {"/s", nullptr, "<missing>"},
      {"/c", nullptr, "0"}, {"/p 5", "x", "0"},  {"/x", nullptr, "0"},
      {"/s", "x", "x"},     {"/s", "1.0", "0"},
  };
  for (const KidouCase& c : cases) {
    ProgramRun run(c.commandLine);
    if (c.kidouBefore) run.backend.store.Set("KIDOU", c.kidouBefore);
    run.Start();
    EXPECT_EQ(run.Stored("KIDOU"), c.kidouAfter) << c.commandLine << " " << c.kidouBefore;
  }
}

// Each row sets one key and leaves the others missing, so the remaining columns hold the defaults:
// mode 1, blue, not locked.
struct SettingsCase {
  const char* key;
  const char* text;  // nullptr: missing
  int colourMode;
  Colour colour;
  bool locked;
};

// Hand-edited texts included: each has a defined reading and the start goes on.
TEST(StartUp, SettingsTextsBecomeTheRunsState) {
  const SettingsCase cases[] = {
      {"MODE", "55", 5, kBlue, false},
      {"MODE", nullptr, 1, kBlue, false},
      {"MODE", "61", 0, kBlue, false},
      {"MODE", "50", 0, kBlue, false},
      {"MODE", "abc", 0, kBlue, false},
      {"MODE", " 57 ", 7, kBlue, false},
      {"MODE", "99999999999999999999999", 0, kBlue, false},
      {"SENTAKU_COLORN", "255", 1, kRed, false},
      {"SENTAKU_COLORN", "blue", 1, kBlue, false},
      {"SENTAKU_COLORN", "-1", 1, kBlue, false},
      {"PASW_SET", "1", 1, kBlue, true},
      {"PASW_SET", "2", 1, kBlue, false},
      {"PASW_SET", "ERROR", 1, kBlue, false},
      {"PASW_SET", "", 1, kBlue, false},
  };
  for (const SettingsCase& c : cases) {
    ProgramRun run("/s");
    // A null text must leave the key absent, which is not the same as storing an empty text.
    if (c.text) run.backend.store.Set(c.key, c.text);
    run.Start();
    const std::string label = std::string(c.key) + "=" + (c.text ? c.text : "<missing>");
    EXPECT_EQ(run.program.Renderer().ColourMode, c.colourMode) << label;
    EXPECT_EQ(run.program.Renderer().CurrentColour, c.colour) << label;
    EXPECT_EQ(run.program.CurrentRun().PasswordProtected, c.locked) << label;
    // A text that cannot be read falls back to a value and must not keep the saver window from
    // opening.
    EXPECT_NE(run.Window("Form1"), nullptr) << label;
  }
}

// The path has more than 400 characters, with blanks and non-ASCII letters, so a fixed buffer of
// 260 characters, a cut at a blank or a lossy conversion would each show.
TEST(StartUp, TheProgramPathIsTakenWholeAtAnyLength) {
  const std::string path = "/home/ユーザー/my programs/" + std::string(400, 'k') + "/kaleidra";
  ProgramRun run("/s");
  run.backend.windows.SetModulePath(path);
  run.Start();
  EXPECT_EQ(run.program.CurrentRun().ProgramPath, path);
}

TEST(StartUp, TheSaverRectangleIsTheScreenInPixels) {
  ProgramRun run("/s");
  // The screen size is given in twips, followed by the twips per pixel: 23040 / 12 = 1920. With 15
  // twips per pixel assumed, the width would come out as 1536.
  run.backend.windows.SetScreen({1920 * 12, 1080 * 12, 12, 12});
  run.Start();
  const RunState& state = run.program.CurrentRun();
  EXPECT_EQ(state.SaverWidth, 1920);
  EXPECT_EQ(state.SaverHeight, 1080);
  // A saver run begins by ignoring its first input and with no leave to exit yet.
  EXPECT_TRUE(state.SkipFirstInput);
  EXPECT_FALSE(state.ExitApproved);
}

// The same unit in a preview run: the host's size in pixels, whatever the twips per pixel.
TEST(StartUp, ThePreviewRectangleIsTheHostWindowInPixels) {
  // 66 is 0x42, the number given to the host window below; the two must agree for the host to be
  // found.
  ProgramRun run("/p 66");
  // A fractional ratio, so any stray conversion between twips and pixels would change the expected
  // size.
  run.backend.windows.SetScreen({1920 * 7.5, 1080 * 7.5, 7.5, 7.5});
  // The rectangle holds edges, not a size: 191 - 40 = 151 wide and 143 - 30 = 113 high. The
  // expected origin is 0, 0 because the preview is placed relative to its host, not to the screen.
  run.backend.windows.AddForeignWindow("HostPreview", "", {40, 30, 191, 143}, 0x42);
  run.Start();
  const RunState& state = run.program.CurrentRun();
  EXPECT_EQ((std::array{state.SaverLeft, state.SaverTop, state.SaverWidth, state.SaverHeight}),
            (std::array<ScreenPixels, 4>{0, 0, 151, 113}));
}

}  // namespace
}  // namespace kaleidra::testing
