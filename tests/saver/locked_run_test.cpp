// A saver run under the password lock: the unlock dialog, its answers, and the relaunch.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "program_run.h"

namespace kaleidra::testing {
namespace {

constexpr int kTimerMs = 7000;
constexpr int kEnter = 13;
constexpr int kEsc = 27;

// A plain-text PASW keeps these runs free of real hashing; the verifier has its own test below.
struct LockedRun : ProgramRun {
  explicit LockedRun(const char* pasw = "secret") : ProgramRun("/s") {
    backend.store.Set("PASW_SET", "1");
    if (pasw) backend.store.Set("PASW", pasw);
    backend.windows.SetModulePath("/opt/my programs/カレイド/kaleidra");
    Start();
    backend.forms.AdvanceTime(kTimerMs);
  }
  void AskForPassword() { backend.forms.KeyPress("Form1", 'a'); }
  void Enter(std::string_view password) {
    backend.forms.Type("Form4", "Text1", password);
    backend.forms.KeyDown("Form4", kEnter);
  }
  int LogCount(std::string_view entry) const {
    const auto& log = backend.forms.Log();
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  int LogIndex(std::string_view entry) const {
    const auto& log = backend.forms.Log();
    return static_cast<int>(std::find(log.begin(), log.end(), entry) - log.begin());
  }
};

TEST(LockedRun, AKeyBringsUpTheDialogMadeTopmostBeforeItShowsAndThePointerVisible) {
  LockedRun run;
  run.AskForPassword();
  HeadlessWindow* dialog = run.Window("Form4");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Visible());
  EXPECT_TRUE(dialog->Topmost());
  EXPECT_EQ(dialog->Focus(), "Text1");
  EXPECT_EQ(run.Window("Form1")->Pointer(), MousePointer::Default);
  EXPECT_LT(run.LogIndex("MakeTopmost Form4"), run.LogIndex("Form4.Activate"));
  // Centred with its outer size, caption bar and frame included.
  const TwipsRect outer = dialog->Geometry();
  EXPECT_EQ(outer.left * 2 + outer.width, 1024 * 15);
  EXPECT_EQ(outer.top * 2 + outer.height, 768 * 15);
}

TEST(LockedRun, TheMouseShowsTheDialogBeforeItMakesItTopmost) {
  LockedRun run;
  run.backend.forms.MouseMove("Form1", "", 1000, 1000);
  run.backend.forms.MouseMove("Form1", "", 1100, 1000);
  run.backend.forms.MouseMove("Form1", "", 1200, 1000);
  ASSERT_NE(run.Window("Form4"), nullptr);
  EXPECT_GT(run.LogIndex("MakeTopmost Form4"), run.LogIndex("Form4.Activate"));
}

TEST(LockedRun, MovesOverTheDialogOnlyMoveTheSharedLastPosition) {
  LockedRun run;
  run.AskForPassword();
  for (double x = 100; x < 1000; x += 100) run.backend.forms.MouseMove("Form4", "", x, 100);
  EXPECT_EQ(run.LogCount("MakeTopmost Form4"), 1);
  EXPECT_EQ(run.program.CurrentRun().LastMouseX, 900);
  // Back on the saver every second real move brings the dialog to the front again.
  run.backend.forms.MouseMove("Form1", "", 3000, 3000);
  EXPECT_EQ(run.LogCount("MakeTopmost Form4"), 1);
  run.backend.forms.MouseMove("Form1", "", 3100, 3000);
  EXPECT_EQ(run.LogCount("MakeTopmost Form4"), 2);
}

struct PasswordCase {
  const char* stored;  // nullptr: PASW missing
  const char* typed;
  bool unlocks;
};

TEST(LockedRun, OnlyTheStoredPasswordUnlocksAndAWrongOneIsRefusedWithAnEmptyBox) {
  const PasswordCase cases[] = {
      {"secret", "secret", true},   {"secret", "Secret", false}, {"secret", "", false},
      {"secret", "secret ", false}, {nullptr, "", true},         {nullptr, "x", false},
      {"ERROR", "", true},          {"ERROR", "ERROR", false},
  };
  for (const PasswordCase& c : cases) {
    LockedRun run(c.stored);
    run.AskForPassword();
    std::string textWhenRefused = "<no message>";
    run.backend.windows.QueueDuringModal(
        [&run, &textWhenRefused] { textWhenRefused = run.Window("Form4")->Text("Text1"); });
    run.Enter(c.typed);
    const std::string label = std::string(c.stored ? c.stored : "<missing>") + " / " + c.typed;
    EXPECT_EQ(run.Ended(), c.unlocks) << label;
    EXPECT_TRUE(run.backend.windows.StartedProcesses().empty()) << label;
    if (c.unlocks) {
      EXPECT_EQ(run.Stored("KIDOU"), "<missing>") << label;
      continue;
    }
    const std::vector<ShownMessageBox> refused = {{"パスワードが違います", "エラー"}};
    EXPECT_EQ(run.backend.windows.MessageBoxes(), refused) << label;
    EXPECT_EQ(textWhenRefused, "") << label;
    EXPECT_NE(run.Window("Form4"), nullptr) << label;
  }
}

TEST(LockedRun, OkChecksLikeEnterAndEscDoesNothing) {
  LockedRun run;
  run.AskForPassword();
  run.backend.forms.Type("Form4", "Text1", "secret");
  run.backend.forms.KeyDown("Form4", kEsc);
  EXPECT_NE(run.Window("Form4"), nullptr);
  run.backend.forms.Click("Form4", "Command1");
  EXPECT_TRUE(run.Ended());
}

TEST(LockedRun, CancelHidesThePointerAgainAndTheNextKeyBringsBackAFreshDialog) {
  LockedRun run;
  run.AskForPassword();
  run.backend.forms.Type("Form4", "Text1", "half");
  run.backend.forms.Click("Form4", "Command2");
  EXPECT_EQ(run.Window("Form4"), nullptr);
  EXPECT_EQ(run.Window("Form1")->Pointer(), MousePointer::Invisible);
  run.AskForPassword();
  ASSERT_NE(run.Window("Form4"), nullptr);
  EXPECT_EQ(run.Window("Form4")->Text("Text1"), "");
  EXPECT_EQ(run.Window("Form1")->Pointer(), MousePointer::Default);
}

TEST(LockedRun, ACloseFromOutsideStoresKidouAndStartsTheProgramFileAgain) {
  LockedRun run;
  run.backend.forms.CloseFromOutside("Form1");
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.Stored("KIDOU"), "1");
  const std::vector<StartedProcess> relaunch = {
      {"/opt/my programs/カレイド/kaleidra", {"/S", "/G"}}};
  EXPECT_EQ(run.backend.windows.StartedProcesses(), relaunch);
  // The old window stays up until the new saver holds the screen.
  const int started = run.LogIndex("StartProcess /opt/my programs/カレイド/kaleidra");
  const int handedOver = run.LogIndex("HandOverScreen");
  EXPECT_LT(started, handedOver);
  EXPECT_LT(handedOver, run.LogIndex("Form1.Unload"));
}

// No dialog may cover a lock, so a store that refuses every write shows nothing in a saver run,
// and the relaunch does not wait for its marker.
TEST(LockedRun, AStoreThatRefusesWritesShowsNothingAndStillRelaunches) {
  ProgramRun run("/s");
  run.backend.store.Set("PASW_SET", "1");
  run.backend.store.FailWrites(true);  // from the first start's colour on
  run.Start();
  run.backend.forms.AdvanceTime(kTimerMs);
  run.backend.forms.CloseFromOutside("Form1");
  EXPECT_EQ(run.Stored("KIDOU"), "<missing>");
  EXPECT_EQ(run.backend.windows.StartedProcesses().size(), 1u);
  EXPECT_TRUE(run.backend.windows.MessageBoxes().empty());
}

// A saver closed from outside takes its dialog along: over a free screen the dialog would be
// of no use, and the saver that takes over would cover it. The process ends with them.
TEST(LockedRun, ASaverClosedFromOutsideClosesItsDialogAndEnds) {
  LockedRun run;
  run.AskForPassword();
  run.Enter("wrong");
  run.backend.forms.CloseFromOutside("Form1");
  EXPECT_EQ(run.Window("Form4"), nullptr);
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.LogCount("Form1.Load"), 1);
  EXPECT_EQ(run.LogCount("Form4.Unload"), 1);
  EXPECT_EQ(run.backend.windows.StartedProcesses().size(), 1u);
}

TEST(LockedRun, ThePasswordRegisteredInTheSettingsUnlocksTheNextSaverAndNothingElseDoes) {
  // Real PBKDF2, three hashes in all.
  ProgramRun settings("/c", SystemPasswordPrimitives());
  settings.Start();
  settings.backend.forms.Type("Form2", "Text2", "ひみつ pass");
  settings.backend.forms.Click("Form2", "Command5");
  const std::string verifier = settings.Stored("PASW");
  EXPECT_EQ(verifier.find("ひみつ"), std::string::npos);

  ProgramRun saver("/s", SystemPasswordPrimitives());
  saver.backend.store.Set("PASW_SET", "1");
  saver.backend.store.Set("PASW", verifier);
  saver.Start();
  saver.backend.forms.AdvanceTime(kTimerMs);
  saver.backend.forms.KeyPress("Form1", 'a');
  saver.backend.forms.Type("Form4", "Text1", verifier);
  saver.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_FALSE(saver.Ended()) << "the stored text itself is no password";
  saver.backend.forms.Type("Form4", "Text1", "ひみつ pass");
  saver.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_TRUE(saver.Ended());
  EXPECT_TRUE(saver.backend.windows.StartedProcesses().empty());
}

}  // namespace
}  // namespace kaleidra::testing
