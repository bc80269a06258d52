// The typed password goes nowhere but into the verifier: not into the store, a message box, the
// event log, a started process or a text box left filled after the check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "recording_primitives.h"

namespace kaleidra::testing {
namespace {

// Drives a settings run and a locked saver run through a headless backend, submits a password in
// each, then looks for it in what the backend recorded. The store is filled before Start where a
// test needs it. The search through EverythingRecorded comes last, so that it covers the steps
// before it.
constexpr int kTimerMs = 7000;
constexpr int kEnter = 13;
constexpr const char* kSecret = "Kirschblüte-42";

// Everything the run has recorded, as one text to search.
std::string EverythingRecorded(const ProgramRun& run) {
  std::string all;
  for (const std::string& entry : run.backend.forms.Log()) all += entry + "\n";
  for (const StoreWrite& write : run.backend.store.Writes())
    all += write.key + "=" + write.text + "\n";
  for (const ShownMessageBox& box : run.backend.windows.MessageBoxes()) {
    all += box.title + ": " + box.text + "\n";
  }
  for (const StartedProcess& process : run.backend.windows.StartedProcesses()) {
    all += process.program;
    for (const std::string& argument : process.arguments) all += " " + argument;
    all += "\n";
  }
  return all;
}

TEST(Secrets, RegisteringStoresOnlyAVerifierAndEmptiesTheBox) {
  testing::RecordingPrimitives primitives;
  ProgramRun run("/c", primitives);
  run.Start();
  for (const char* password : {kSecret, ""}) {
    run.backend.forms.Type("Form2", "Text2", password);
    run.backend.forms.Click("Form2", "Command5");
    EXPECT_EQ(run.Window("Form2")->Text("Text2"), "");
    EXPECT_TRUE(run.Stored("PASW").starts_with("$pbkdf2-sha256$i=600000$")) << run.Stored("PASW");
  }
  // Searching for the ASCII start alone finds the secret even if the ü was encoded differently or
  // the end was cut off.
  EXPECT_EQ(EverythingRecorded(run).find("Kirschbl"), std::string::npos);
  EXPECT_TRUE(run.backend.windows.MessageBoxes().empty());
}

TEST(Secrets, CheckingNeverStoresShowsOrKeepsTheTypedText) {
  testing::RecordingPrimitives primitives;
  ProgramRun run("/s", primitives);
  run.backend.store.Set("PASW_SET", "1");
  run.backend.store.Set("PASW", "plain old");
  run.Start();
  run.backend.forms.AdvanceTime(kTimerMs);
  // Counted after start-up, so the later comparison covers only what the dialog does.
  const std::size_t writesBefore = run.backend.store.Writes().size();
  run.backend.forms.KeyPress("Form1", 'a');

  // The placeholder is not empty, so the check below fails if no message box ever runs the queued
  // callback.
  std::string boxDuringMessage = "<no message>";
  run.backend.windows.QueueDuringModal(
      [&] { boxDuringMessage = run.Window("Form4")->Text("Text1"); });
  run.backend.forms.Type("Form4", "Text1", kSecret);
  run.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_EQ(boxDuringMessage, "");
  EXPECT_EQ(run.Window("Form4")->Text("Text1"), "");
  const std::vector<ShownMessageBox> refused = {{"パスワードが違います", "エラー"}};
  EXPECT_EQ(run.backend.windows.MessageBoxes(), refused);

  run.backend.forms.Type("Form4", "Text1", "plain old");
  // The refused text went in by Enter; this one goes by the button, so both routes are covered.
  run.backend.forms.Click("Form4", "Command1");
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(run.backend.store.Writes().size(), writesBefore) << "the dialog writes nothing";
  const std::string recorded = EverythingRecorded(run);
  EXPECT_EQ(recorded.find("Kirschbl"), std::string::npos);
  // This text came in through Set; if Set were recorded among Writes(), the search would find it.
  EXPECT_EQ(recorded.find("plain old"), std::string::npos);
}

}  // namespace
}  // namespace kaleidra::testing
