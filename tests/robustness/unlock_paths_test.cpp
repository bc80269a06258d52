// Every way a user or the system can try to end a locked saver run without the password.
// Whatever the path, the run is never approved: it either goes on, or, when the saver window is
// closed from outside, it starts the saver again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "program_run.h"
#include "recording_primitives.h"
#include "settings/password_verifier.h"

namespace kaleidra::testing {
namespace {

constexpr int kTimerMs = 7000;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr const char* kPassword = "Mond Licht 7";

struct LockedSaver : testing::WithRecordingPrimitives, ProgramRun {
  LockedSaver() : ProgramRun("/s", primitives) {
    backend.store.Set("PASW_SET", "1");
    backend.store.Set("PASW", MakePasswordVerifier(kPassword, primitives));
    Start();
    backend.forms.AdvanceTime(kTimerMs);  // past the swallowed first input
  }
  HeadlessForms& forms() { return backend.forms; }
  void OpenDialog() { forms().KeyPress("Form1", 'a'); }
  void Enter(std::string_view text) {
    forms().Type("Form4", "Text1", text);
    forms().KeyDown("Form4", kEnter);
  }
};

struct Attempt {
  const char* what;
  std::function<void(LockedSaver&)> act;
};

const std::vector<Attempt>& Attempts() {
  static const std::vector<Attempt> attempts = {
      {"a second key on the saver",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.OpenDialog();
       }},
      {"every character on the saver",
       [](LockedSaver& r) {
         for (int c = 0; c < 256; ++c) r.forms().KeyPress("Form1", c);
       }},
      {"mouse moves over the saver and its drawing area",
       [](LockedSaver& r) {
         for (int i = 0; i < 50; ++i) {
           r.forms().MouseMove("Form1", i % 2 ? "Picture1" : "", 100.0 * i, 50.0 * i);
         }
       }},
      {"mouse moves over the dialog",
       [](LockedSaver& r) {
         r.OpenDialog();
         for (int i = 0; i < 50; ++i) r.forms().MouseMove("Form4", "", 30.0 * i, 20.0 * i);
       }},
      {"Esc as a key down in the text box and as a key press",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().KeyDown("Form4", kEsc);
         r.forms().KeyPress("Form4", kEsc);
         r.forms().KeyPress("Form4", kEnter);
       }},
      {"Enter with an empty box",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.Enter("");
       }},
      {"near misses",
       [](LockedSaver& r) {
         r.OpenDialog();
         for (const char* typed : {"mond licht 7", "Mond Licht 7 ", " Mond Licht 7", "Mond Licht",
                                   "Mond Licht 77", "Mond Licht 7\n"}) {
           r.Enter(typed);
         }
       }},
      {"the stored verifier typed as it stands",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.Enter(r.Stored("PASW"));
       }},
      {"OK with a wrong text",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().Type("Form4", "Text1", "falsch");
         r.forms().Click("Form4", "Command1");
       }},
      {"the close box of the dialog, then keys",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().CloseFromOutside("Form4");
         r.OpenDialog();
       }},
      {"キャンセル, then more time",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().Click("Form4", "Command2");
         r.forms().AdvanceTime(3 * kTimerMs);
       }},
      {"the right password typed but never sent",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().Type("Form4", "Text1", kPassword);
         r.forms().Click("Form4", "Command2");
       }},
      {"a close of the saver from outside",
       [](LockedSaver& r) { r.forms().CloseFromOutside("Form1"); }},
      {"a close of the saver from outside with the dialog open, then its close box",
       [](LockedSaver& r) {
         r.OpenDialog();
         r.forms().CloseFromOutside("Form1");
         r.Enter("falsch");
         r.forms().CloseFromOutside("Form4");
       }},
  };
  return attempts;
}

TEST(UnlockPaths, NoPathEndsALockedRunWithoutTheMatchingPassword) {
  for (const Attempt& attempt : Attempts()) {
    SCOPED_TRACE(attempt.what);
    LockedSaver run;
    attempt.act(run);
    EXPECT_FALSE(run.program.CurrentRun().ExitApproved);
    if (run.Window("Form1") != nullptr) {
      EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
      continue;
    }
    // Gone only by a close from outside, which starts the saver again at once.
    const std::vector<StartedProcess> relaunch = {{run.backend.windows.ModulePath(), {"/S", "/G"}}};
    EXPECT_EQ(run.backend.windows.StartedProcesses(), relaunch);
    EXPECT_EQ(run.Stored("KIDOU"), "1");
  }
}

// The table above would pass on a run that could never end; this shows the same run ends on a
// match after each of the paths that leave the saver open.
TEST(UnlockPaths, AfterEachFailedPathTheMatchingPasswordStillEndsTheRun) {
  for (const Attempt& attempt : Attempts()) {
    SCOPED_TRACE(attempt.what);
    LockedSaver run;
    attempt.act(run);
    if (run.Window("Form1") == nullptr) continue;
    run.OpenDialog();
    run.Enter(kPassword);
    EXPECT_TRUE(run.Ended());
    EXPECT_TRUE(run.program.CurrentRun().ExitApproved);
    EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
  }
}

}  // namespace
}  // namespace kaleidra::testing
