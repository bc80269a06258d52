// A settings run: what the dialog shows from the store and what each control stores.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "program_run.h"
#include "settings/password_verifier.h"

namespace kaleidra::testing {
namespace {

// Runs the whole program with the "/c" switch on a headless backend and drives the dialog named
// Form2 by clicks and typed text. A test first fills the store with Set, which is not logged as a
// write, then calls Open, acts on controls through backend.forms and reads back the store, the
// control values, the message boxes and the colour pickers. WritesSinceStartUp cuts the start-up
// writes off the log, so Open must come before it. Dialog dereferences the window without a check,
// so Form2 must be open. Tables of cases build a new run for each case, so no state leaks between
// them.
struct SettingsRun : ProgramRun {
  SettingsRun() : ProgramRun("/c") {}
  HeadlessWindow& Dialog() { return *Window("Form2"); }
  std::vector<StoreWrite> WritesSinceStartUp() const {
    auto writes = backend.store.Writes();
    // The log must hold at least writesAtStartUp entries, or the end of the erased range lies past
    // the end of the vector.
    writes.erase(writes.begin(), writes.begin() + writesAtStartUp);
    return writes;
  }
  void Open() {
    Start();
    writesAtStartUp = 2;  // SENTAKU_COLORN on a first start and KIDOU, both before the dialog
  }
  std::ptrdiff_t writesAtStartUp = 0;
};

// Joins the names of all selected options instead of stopping at the first. Two selected at once
// give, say, "Option1Option5", which equals no single name, so comparing with one name also proves
// that the others are off. None selected gives "".
std::string SelectedOption(HeadlessWindow& dialog) {
  std::string selected;
  for (int k = 1; k <= 10; ++k) {
    const std::string name = "Option" + std::to_string(k);
    if (dialog.Value(name) == 1) selected += name;
  }
  return selected;
}

TEST(SettingsRun, AFreshStoreSelectsTheFirstModeAndStoresItAndNothingElse) {
  SettingsRun run;
  run.Open();
  EXPECT_EQ(SelectedOption(run.Dialog()), "Option1");
  EXPECT_EQ(run.Dialog().Value("Check1"), 0);
  EXPECT_EQ(run.Dialog().Value("Check2"), 0);
  const std::vector<StoreWrite> expected = {{"MODE", "51"}};
  EXPECT_EQ(run.WritesSinceStartUp(), expected);
  const TwipsRect outer = run.Dialog().Geometry();
  // Equal margins on a screen of 1024 by 768 pixels at 15 twips each: the width is 15360 twips, so
  // a dialog 6000 wide must have left 4680, as 2 * 4680 + 6000 = 15360.
  EXPECT_EQ(outer.left * 2 + outer.width, 1024 * 15);
  EXPECT_EQ(outer.top * 2 + outer.height, 768 * 15);
}

struct OpenCase {
  const char* key;
  const char* text;
  const char* control;  // the control expected set, or "" for no option selected
  // The writes expected after start-up, in order; a different order fails the comparison.
  std::vector<StoreWrite> writes;
};

// Values the program writes are written back unchanged; hand-edited ones are not written.
TEST(SettingsRun, TheDialogOpensShowingTheStoredValues) {
  // A missing MODE counts as 51 and is stored as such, hence the extra write in the check box
  // cases, after the box's own. "5.5e1" is read as the number 55 and stored in plain form. 61 is a
  // number outside 51 to 60, so it selects and stores nothing. A box that opens unticked writes
  // nothing, even for a stored "0".
  const OpenCase cases[] = {
      {"MODE", "55", "Option5", {{"MODE", "55"}}},
      {"MODE", "57", "Option7", {{"MODE", "57"}}},
      {"MODE", "61", "", {}},
      {"MODE", "abc", "", {}},
      {"MODE", "5.5e1", "Option5", {{"MODE", "55"}}},
      {"PASW_SET", "1", "Check1", {{"PASW_SET", "1"}, {"MODE", "51"}}},
      {"PASW_SET", "2", "", {{"MODE", "51"}}},
      {"SYURUI", "1", "Check2", {{"SYURUI", "1"}, {"MODE", "51"}}},
      {"SYURUI", "0", "", {{"MODE", "51"}}},
  };
  for (const OpenCase& c : cases) {
    SettingsRun run;
    run.backend.store.Set(c.key, c.text);
    run.Open();
    const std::string label = std::string(c.key) + "=" + c.text;
    // The control decides the check first, then the key: a named box must be ticked, a MODE case
    // compares the selected option, "" included, and what remains expects both boxes off, so their
    // sum is 0.
    if (std::string_view(c.control).starts_with("Check")) {
      EXPECT_EQ(run.Dialog().Value(c.control), 1) << label;
    } else if (std::string_view(c.key) == "MODE") {
      EXPECT_EQ(SelectedOption(run.Dialog()), c.control) << label;
    } else {
      EXPECT_EQ(run.Dialog().Value("Check1") + run.Dialog().Value("Check2"), 0) << label;
    }
    EXPECT_EQ(run.WritesSinceStartUp(), c.writes) << label;
  }
}

TEST(SettingsRun, EachOptionStoresItsModeWhateverItsPlaceOnTheScreen) {
  SettingsRun run;
  run.Open();
  const struct {
    const char* caption;
    const char* stored;
  } cases[] = {{"設定無し", "51"},   {"単色指定", "52"},   {"３色上書き", "53"},
               {"６色上書き", "54"}, {"６色混合１", "55"}, {"６色混合２", "56"},
               {"６色乱数２", "57"}, {"６色混合３", "58"}, {"６色混合４", "59"},
               {"６色乱数１", "60"}};
  for (const auto& c : cases) {
    std::string option;
    for (int k = 1; k <= 10; ++k) {
      const std::string name = "Option" + std::to_string(k);
      // The option is found by its caption, so the table ties each stored number to the text the
      // user reads and not to a control's number.
      if (run.Dialog().ControlCaption(name) == c.caption) option = name;
    }
    ASSERT_FALSE(option.empty()) << c.caption;
    run.backend.forms.Click("Form2", option);
    EXPECT_EQ(run.Stored("MODE"), c.stored) << c.caption;
    // All clicks go to the same dialog, so this also checks that the option clicked before has
    // been deselected.
    EXPECT_EQ(SelectedOption(run.Dialog()), option) << c.caption;
  }
}

TEST(SettingsRun, TheCheckBoxesStoreTheirValuesAtEveryClick) {
  SettingsRun run;
  run.Open();
  run.backend.forms.Click("Form2", "Check1");
  EXPECT_EQ(run.Stored("PASW_SET"), "1");
  run.backend.forms.Click("Form2", "Check1");
  EXPECT_EQ(run.Stored("PASW_SET"), "0");
  run.backend.forms.Click("Form2", "Check2");
  EXPECT_EQ(run.Stored("SYURUI"), "1");
}

TEST(SettingsRun, RegisteringStoresAVerifierNotThePasswordAndEmptiesTheBox) {
  SettingsRun run;
  run.Open();
  // An empty password is registered like any other: it too is stored as a verifier with the same
  // prefix.
  for (const char* typed : {"hunter2", ""}) {
    run.backend.forms.Type("Form2", "Text2", typed);
    run.backend.forms.Click("Form2", "Command5");
    const std::string stored = run.Stored("PASW");
    EXPECT_TRUE(stored.starts_with("$pbkdf2-sha256$i=600000$")) << stored;
    // Finding "" in a string gives position 0, never npos, so the check would fail for the empty
    // password.
    if (*typed) {
      EXPECT_EQ(stored.find(typed), std::string::npos);
    }
    EXPECT_EQ(run.Dialog().Text("Text2"), "");
  }
  EXPECT_TRUE(run.backend.windows.MessageBoxes().empty());
}

TEST(SettingsRun, TheColourDialogStoresItsColourAlsoWhenCancelled) {
  SettingsRun run;
  run.backend.store.Set("SENTAKU_COLORN", "65280");
  run.Open();
  // Must follow Open, which sets the count to 2; otherwise the first write under test would be cut
  // off with the start-up ones.
  run.writesAtStartUp = 1;  // only KIDOU: the colour was there
  const std::optional<Colour> answers[] = {std::nullopt, kRed, std::nullopt};
  // The answers are queued before the clicks and used up one per opened picker: cancel, red,
  // cancel.
  for (const auto& answer : answers) run.backend.windows.AnswerColourDialog(answer);
  for (int open = 0; open < 3; ++open) run.backend.forms.Click("Form2", "Command1");
  // Opened first on the stored colour, then on the last one picked.
  const std::vector<Colour> openedOn = {kGreen, kGreen, kRed};
  EXPECT_EQ(run.backend.windows.ColourDialogs(), openedOn);
  // Colours are stored as decimal numbers with red in the lowest byte: green is 255 * 256 = 65280,
  // red is 255. The first cancel stores the green it opened on, the last one the red picked before
  // it.
  const std::vector<StoreWrite> expected = {{"MODE", "51"},
                                            {"SENTAKU_COLORN", "65280"},
                                            {"SENTAKU_COLORN", "255"},
                                            {"SENTAKU_COLORN", "255"}};
  EXPECT_EQ(run.WritesSinceStartUp(), expected);
}

TEST(SettingsRun, AHandEditedColourOpensThePickerOnBlue) {
  SettingsRun run;
  run.backend.store.Set("SENTAKU_COLORN", "blue");
  run.Open();
  run.backend.forms.Click("Form2", "Command1");
  EXPECT_EQ(run.backend.windows.ColourDialogs(), std::vector<Colour>{kBlue});
  // Blue is 255 * 65536 = 16711680. The click replaces the unreadable text with the colour the
  // picker opened on.
  EXPECT_EQ(run.Stored("SENTAKU_COLORN"), "16711680");
}

// What the store holds of the dialog's keys, missing ones included.
std::vector<std::string> StoredSettings(const SettingsRun& run) {
  std::vector<std::string> values;
  // The order matters to the refused-write test, whose label takes entries 0 and 2 as MODE and
  // PASW_SET.
  for (const char* key : {"MODE", "SYURUI", "PASW_SET", "PASW", "SENTAKU_COLORN"}) {
    values.push_back(std::string(key) + "=" + run.Stored(key));
  }
  return values;
}

struct RefusedWriteCase {
  const char* control;
  std::vector<StoreWrite> stored;  // before the dialog opens
  const char* message;
  std::vector<std::pair<const char*, int>> shownAfter;  // every control whose value is checked
};

// A full disk or a read-only store: the change is reported, the store keeps what it had and the
// dialog shows that again, never the lost choice.
TEST(SettingsRun, AChangeTheStoreRefusesIsReportedAndTheStoredStateShownAgain) {
  constexpr const char* kNotSaved = "設定を保存できませんでした";
  std::vector<std::pair<const char*, int>> noOption;
  for (const char* option : {"Option1", "Option2", "Option3", "Option4", "Option5", "Option6",
                             "Option7", "Option8", "Option9", "Option10"}) {
    noOption.emplace_back(option, 0);
  }
  // An empty last list means that no control value is checked, as for the two buttons. With MODE
  // 61 no option was selected before the click, so all ten must be off again afterwards.
  const RefusedWriteCase cases[] = {
      {"Option7", {{"MODE", "55"}}, kNotSaved, {{"Option5", 1}, {"Option7", 0}}},
      {"Option1", {{"MODE", "61"}}, kNotSaved, noOption},
      {"Check1", {}, kNotSaved, {{"Check1", 0}}},
      {"Check1", {{"PASW_SET", "1"}}, kNotSaved, {{"Check1", 1}}},
      {"Check2", {{"SYURUI", "1"}}, kNotSaved, {{"Check2", 1}}},
      {"Check2", {{"SYURUI", "2"}}, kNotSaved, {{"Check2", 0}}},
      {"Command5", {{"PASW", "old"}, {"PASW_SET", "1"}}, "パスワードを保存できませんでした", {}},
      {"Command1", {{"SENTAKU_COLORN", "65280"}}, kNotSaved, {}},
  };
  for (const RefusedWriteCase& c : cases) {
    SettingsRun run;
    for (const StoreWrite& value : c.stored) run.backend.store.Set(value.key, value.text);
    run.Open();
    // Every case gets a typed password and a queued colour, though just Command5 and Command1 use
    // them; the password then shows whether a failure elsewhere disturbs the box.
    run.backend.forms.Type("Form2", "Text2", "new secret");
    run.backend.windows.AnswerColourDialog(kRed);
    // Taken after opening, which itself stores MODE when it is missing; a snapshot from before
    // would differ from the final state.
    const std::vector<std::string> before = StoredSettings(run);
    const std::string label = std::string(c.control) + " " + before[0] + " " + before[2];

    // Switched on only now, so that the writes of start-up and opening still succeed and the click
    // meets the first refusal.
    run.backend.store.FailWrites(true);
    run.backend.forms.Click("Form2", c.control);
    const std::vector<ShownMessageBox> expected = {{c.message, "エラー"}};
    EXPECT_EQ(run.backend.windows.MessageBoxes(), expected) << label;
    EXPECT_EQ(StoredSettings(run), before) << label;
    for (const auto& [control, value] : c.shownAfter) {
      EXPECT_EQ(run.Dialog().Value(control), value) << label << ": " << control;
    }
    // The typed password stays for another try, whatever control failed.
    EXPECT_EQ(run.Dialog().Text("Text2"), "new secret") << label;
  }
}

TEST(SettingsRun, AfterARefusedWriteTheNextOneStoresAsUsual) {
  SettingsRun run;
  run.backend.store.Set("SENTAKU_COLORN", "65280");
  run.backend.store.Set("PASW", "old");
  run.Open();
  run.backend.forms.Type("Form2", "Text2", "new secret");
  run.backend.store.FailWrites(true);
  run.backend.windows.AnswerColourDialog(kRed);
  run.backend.forms.Click("Form2", "Command1");
  run.backend.forms.Click("Form2", "Command5");
  // The stored text is still the plain "old", which PasswordMatches accepts as well as a verifier.
  EXPECT_TRUE(PasswordMatches("old", run.Stored("PASW"), SharedCheapPasswords()));

  run.backend.store.FailWrites(false);
  run.backend.windows.AnswerColourDialog(std::nullopt);
  run.backend.forms.Click("Form2", "Command1");
  run.backend.forms.Click("Form2", "Command5");
  // The picker opened on the stored colour, not on the one that was lost; a cancel stores it.
  EXPECT_EQ(run.backend.windows.ColourDialogs(), (std::vector<Colour>{kGreen, kGreen}));
  EXPECT_EQ(run.Stored("SENTAKU_COLORN"), "65280");
  EXPECT_TRUE(PasswordMatches("new secret", run.Stored("PASW"), SharedCheapPasswords()));
  EXPECT_EQ(run.Dialog().Text("Text2"), "");
  // One message for each of the two refused clicks; the later two add none.
  EXPECT_EQ(run.backend.windows.MessageBoxes().size(), 2u);
}

// Opening writes back only what it has just read, so a store that refuses loses nothing there
// and the dialog opens without a message.
TEST(SettingsRun, ARefusingStoreOpensTheDialogQuietlyShowingWhatItHolds) {
  SettingsRun run;
  run.backend.store.Set("PASW_SET", "1");
  // Set before Open, so the start-up writes are refused as well. MODE therefore stays missing
  // while the dialog still shows its default, Option1.
  run.backend.store.FailWrites(true);
  run.Open();
  EXPECT_EQ(SelectedOption(run.Dialog()), "Option1");
  EXPECT_EQ(run.Dialog().Value("Check1"), 1);
  EXPECT_EQ(run.Stored("MODE"), "<missing>");
  EXPECT_TRUE(run.backend.windows.MessageBoxes().empty());
}

TEST(SettingsRun, TheVersionDialogOpensAgainstTheSettingsDialogAndStaysWhereItIs) {
  SettingsRun run;
  run.Open();
  HeadlessWindow& dialog = run.Dialog();
  dialog.SetGeometry({300, 200, dialog.Geometry().width, dialog.Geometry().height});
  run.backend.forms.Click("Form2", "Command2");
  HeadlessWindow* version = run.Window("I_VER");
  ASSERT_NE(version, nullptr);
  const TwipsRect placed = version->Geometry();
  // The right edges and the tops line up: with a settings dialog 6000 wide and a version dialog
  // 4000 wide, left would be 300 + 6000 - 4000 = 2300.
  EXPECT_EQ(placed.left + placed.width, 300 + dialog.Geometry().width);
  EXPECT_EQ(placed.top, 200);
  // Moving the settings dialog and asking again only brings the open version dialog forward.
  dialog.SetGeometry({900, 900, dialog.Geometry().width, dialog.Geometry().height});
  run.backend.forms.Click("Form2", "Command2");
  EXPECT_EQ(version->Geometry(), placed);
  // Closed and opened again, it follows the settings dialog's new place.
  run.backend.forms.Click("I_VER", "Command1");
  EXPECT_EQ(run.Window("I_VER"), nullptr);
  run.backend.forms.Click("Form2", "Command2");
  // The window is looked up anew, because the earlier pointer belonged to the dialog that was
  // closed.
  EXPECT_EQ(run.Window("I_VER")->Geometry().top, 900);
}

TEST(SettingsRun, ClosingTheSettingsDialogClosesTheVersionDialogToo) {
  for (const bool byCloseBox : {false, true}) {
    SettingsRun run;
    run.Open();
    run.backend.forms.Click("Form2", "Command2");
    if (byCloseBox) {
      run.backend.forms.CloseFromOutside("Form2");
    } else {
      run.backend.forms.Click("Form2", "Command6");
    }
    // The version dialog is still open when Form2 goes, and the run must end without another
    // click, whether Form2 was closed by its button or from outside.
    EXPECT_TRUE(run.Ended()) << byCloseBox;
  }
}

}  // namespace
}  // namespace kaleidra::testing
