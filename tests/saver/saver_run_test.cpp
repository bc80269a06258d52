// A saver run without the lock: the set-up, and the input that ends it.

#include <gtest/gtest.h>

#include <vector>

#include "program_run.h"

namespace kaleidra::testing {
namespace {

constexpr int kTimerMs = 7000;

// The constructor already calls Start, so a test that needs a stored setting or another screen
// beforehand takes ProgramRun and starts it itself.
struct SaverRun : ProgramRun {
  SaverRun() : ProgramRun("/s") { Start(); }
};

TEST(SaverRun, TheWindowCoversTheScreenTopmostWithTheDrawingAreaCentredAndThePointerHidden) {
  struct ScreenCase {
    int widthPixels, heightPixels, twipsPerPixel;
  };
  // The margins must be equal in twips even where they are no whole number of pixels: 2561 x 12 =
  // 30732 twips leaves (30732 - 6500) / 2 = 12116 on either side, about 1009.7 pixels.
  for (const ScreenCase c :
       {ScreenCase{1024, 768, 15}, ScreenCase{1366, 768, 15}, ScreenCase{2561, 1441, 12}}) {
    ProgramRun run("/s");
    const double width = c.widthPixels * c.twipsPerPixel, height = c.heightPixels * c.twipsPerPixel;
    run.backend.windows.SetScreen(
        {width, height, double(c.twipsPerPixel), double(c.twipsPerPixel)});
    run.Start();
    HeadlessWindow* saver = run.Window("Form1");
    ASSERT_NE(saver, nullptr);
    EXPECT_TRUE(saver->Visible());
    EXPECT_TRUE(saver->Topmost());
    EXPECT_EQ(saver->Pointer(), MousePointer::Invisible);
    EXPECT_EQ(saver->NormalGeometry(), (TwipsRect{0, 0, width, height}));
    const TwipsRect area = saver->ControlGeometry("Picture1");
    EXPECT_EQ(area.width, 6500);
    EXPECT_EQ(area.height, 5700);
    EXPECT_EQ(area.left, width - (area.left + area.width)) << "equal margins left and right";
    EXPECT_EQ(area.top, height - (area.top + area.height)) << "equal margins above and below";
    EXPECT_TRUE(saver->ControlVisible("Picture1"));
    EXPECT_EQ(saver->Focus(), "picfocus");
    // It spans -50 to -20, wholly left of the window's edge, so it can hold the keyboard focus
    // without being seen.
    EXPECT_EQ(saver->ControlGeometry("picfocus"), (TwipsRect{-50, 0, 30, 30}));
    EXPECT_EQ(run.backend.forms.Log().back(), "MakeTopmost Form1");
  }
}

struct KeyCase {
  std::int64_t msBeforeKeys;
  int keysToEnd;
};

TEST(SaverRun, TheFirstKeyIsSwallowedUntilTheFirstTimerEvent) {
  for (const KeyCase c : {KeyCase{0, 2}, KeyCase{kTimerMs - 1, 2}, KeyCase{kTimerMs, 1}}) {
    SaverRun run;
    run.backend.forms.AdvanceTime(c.msBeforeKeys);
    // With keysToEnd at 1 this loop sends nothing, and the check after it shows that the timer
    // event alone leaves the run going.
    for (int key = 1; key < c.keysToEnd; ++key) run.backend.forms.KeyPress("Form1", 'a');
    EXPECT_FALSE(run.Ended()) << c.msBeforeKeys;
    run.backend.forms.KeyPress("Form1", ' ');
    EXPECT_TRUE(run.Ended()) << c.msBeforeKeys;
    EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
  }
}

struct Move {
  const char* control;  // "" is the saver window itself
  double x, y;
};

struct MouseCase {
  const char* what;
  bool afterTimer;
  std::vector<Move> moves;
  // Counted from 0, so 2 means the third event.
  int endsAtMove;  // -1: the run goes on
};

// The drawing area of a 1024 x 768 screen at 15 twips a pixel starts at 4430, 2910 twips.
TEST(SaverRun, TheMouseEndsTheRunOnTheSecondRealMoveAfterTheFirstInput) {
  // The first event has nothing to be compared with and only records its position. After the
  // timer, 1000, 1100, 1200 is therefore a record and two real moves, ending at index 2; before
  // it, one more real move goes on the swallowing, hence index 3. A recorded 0, 0 counts as
  // nothing recorded: 500 records again, then 600 and 700 are the two moves. In the last case a
  // counted picfocus event would have ended the run at index 2.
  const MouseCase cases[] = {
      {"after the first timer event the second real move ends it",
       true,
       {{"", 1000, 1000}, {"", 1100, 1000}, {"", 1200, 1000}},
       2},
      {"within the first 7 s the first real move only clears the swallowing",
       false,
       {{"", 1000, 1000}, {"", 1100, 1000}, {"", 1200, 1000}, {"", 1300, 1000}},
       3},
      {"9 twips in both directions is no real move, 10 in one is",
       true,
       {{"", 1000, 1000}, {"", 1009, 1009}, {"", 1000, 1009}, {"", 1010, 1000}, {"", 1010, 1010}},
       4},
      {"an event without movement is no real move",
       true,
       {{"", 1000, 1000}, {"", 1000, 1000}, {"", 1000, 1000}, {"", 1015, 1000}},
       -1},
      {"the drawing area shares the count and the last position",
       true,
       {{"Picture1", 100, 100}, {"", 1000, 1000}, {"Picture1", 100, 100}},
       2},
      {"one pixel onto the drawing area is a real move by its change of origin",
       true,
       {{"", 4420, 2900}, {"", 4405, 2900}, {"Picture1", 5, 5}},
       2},
      {"a last position of exactly 0, 0 lets the next event only record",
       true,
       {{"", 0, 0}, {"", 500, 500}, {"", 600, 500}, {"", 700, 500}},
       3},
      {"moves over other controls are not watched",
       true,
       {{"", 1000, 1000}, {"picfocus", 5000, 5000}, {"", 1100, 1000}},
       -1},
  };
  for (const MouseCase& c : cases) {
    SaverRun run;
    if (c.afterTimer) run.backend.forms.AdvanceTime(kTimerMs);
    int endedAt = -1;
    for (int i = 0; i < static_cast<int>(c.moves.size()) && endedAt < 0; ++i) {
      run.backend.forms.MouseMove("Form1", c.moves[i].control, c.moves[i].x, c.moves[i].y);
      if (run.Ended()) endedAt = i;
    }
    EXPECT_EQ(endedAt, c.endsAtMove) << c.what;
  }
}

// The lock is on because without it the key would end the run. The move to 1100 counts as one, and
// if the key reset that count, the move to 1200 would be the first again and Form4 would stay
// closed. PASW_SET has to be stored before Start.
TEST(SaverRun, AKeyPressLeavesTheMouseCountAlone) {
  ProgramRun run("/s");
  run.backend.store.Set("PASW_SET", "1");
  run.Start();
  run.backend.forms.AdvanceTime(kTimerMs);
  run.backend.forms.MouseMove("Form1", "", 1000, 1000);
  run.backend.forms.MouseMove("Form1", "", 1100, 1000);  // the first real move
  run.backend.forms.KeyPress("Form1", 'a');              // brings up the dialog
  run.backend.forms.Unload("Form4");
  run.backend.forms.MouseMove("Form1", "", 1200, 1000);  // the second: the dialog again
  EXPECT_NE(run.Window("Form4"), nullptr);
}

// The counterpart in the locked run stores KIDOU and starts the program again; without PASW_SET
// neither may happen.
TEST(SaverRun, ACloseFromOutsideWithoutTheLockEndsAndStartsNothing) {
  SaverRun run;
  run.backend.forms.CloseFromOutside("Form1");
  EXPECT_TRUE(run.Ended());
  EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
  EXPECT_EQ(run.Stored("KIDOU"), "<missing>");
}

}  // namespace
}  // namespace kaleidra::testing
