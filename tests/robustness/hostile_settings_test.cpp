// Every kind of run started over a store edited by hand: each key holding each strange text.
// Nothing crashes, the windows show what the conversions document, and the store afterwards
// holds exactly the keys that run writes, every other key keeping its old text.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "recording_primitives.h"
#include "settings/password_verifier.h"

namespace kaleidra::testing {
namespace {

constexpr int kTimerMs = 7000;
constexpr int kEnter = 13;

struct HostileText {
  const char* label;
  std::string text;
  int mode;         // the colour mode it gives as MODE: 0 none
  Colour colour;    // as SENTAKU_COLORN
  bool timeLinked;  // as SYURUI
};

// None of them reads as the number 1, so as PASW_SET or SYURUI each shows a clear box, and as
// PASW_SET each turns the lock off.
const HostileText kTexts[] = {
    {"empty", "", 0, kBlue, true},
    {"ERROR", "ERROR", 1, kBlue, false},
    {"blank before", " 51", 1, 51, false},
    {"blank after", "51 ", 1, 51, false},
    {"exponent", "5.1e1", 1, 51, false},
    {"minus one", "-1", 0, kBlue, true},
    {"twenty digits", "99999999999999999999", 0, kBlue, false},
    {"letters", "abc", 0, kBlue, true},
    {"full-width digits", "５１", 0, kBlue, true},
    {"100,000 characters", std::string(99998, '0') + "51", 1, 51, false},
    {"NUL inside", std::string{'5', '\0', '1'}, 0, kBlue, true},
    {"line break", "51\n", 0, kBlue, true},
};

constexpr std::array<const char*, 6> kKeys = {"MODE", "SYURUI",         "PASW_SET",
                                              "PASW", "SENTAKU_COLORN", "KIDOU"};

enum class Kind { Saver, LockedSaver, Settings, Preview };

using Store = std::map<std::string, std::string>;

// A store the program could have written itself: mode 5, both boxes ticked (the lock only in
// the locked saver and the dialogs), a plain-text password, red.
Store Baseline(Kind kind) {
  return {
      {"MODE", "55"},     {"SYURUI", "1"},           {"PASW_SET", kind == Kind::Saver ? "0" : "1"},
      {"PASW", "secret"}, {"SENTAKU_COLORN", "255"}, {"KIDOU", "0"}};
}

// The keys the run writes, over what was there.
Store ExpectedAfter(Kind kind, Store store, const std::string& key, const HostileText& hostile) {
  if (store["SENTAKU_COLORN"] == "ERROR") store["SENTAKU_COLORN"] = "16711680";
  if (kind != Kind::Saver && kind != Kind::LockedSaver) store["KIDOU"] = "0";
  if (kind == Kind::Settings) {
    const int mode = key == "MODE" ? hostile.mode : 5;
    if (mode != 0) store["MODE"] = std::to_string(50 + mode);
  }
  return store;
}

struct HostileRun : testing::WithRecordingPrimitives, ProgramRun {
  HostileRun(Kind kind, const char* key, const HostileText& hostile)
      : ProgramRun(CommandLineOf(kind), primitives), kind(kind), key(key), hostile(hostile) {
    before = Baseline(kind);
    before[key] = hostile.text;
    for (const auto& [name, text] : before) backend.store.Set(name, text);
    if (kind == Kind::Preview) {
      backend.windows.AddForeignWindow("Host", "", {0, 0, 152, 112}, kPreviewHost);
    }
    Start();
  }

  static const char* CommandLineOf(Kind kind) {
    switch (kind) {
      case Kind::Settings:
        return "/c";
      case Kind::Preview:
        return "/p 77777";
      default:
        return "/s";
    }
  }

  Store StoreNow() const {
    Store now;
    for (const char* name : kKeys) now[name] = Stored(name);
    return now;
  }
  bool Is(const char* name) const { return std::string_view(key) == name; }

  static constexpr NativeWindow kPreviewHost = 77777;
  Kind kind;
  const char* key;
  const HostileText& hostile;
  Store before;
};

// Runs each key with each text through one kind of run and hands it to check.
template <class Check>
void ForEveryHostileStore(Kind kind, const Check& check) {
  for (const char* key : kKeys) {
    for (const HostileText& hostile : kTexts) {
      SCOPED_TRACE(std::string(key) + " = " + hostile.label);
      HostileRun run(kind, key, hostile);
      EXPECT_EQ(run.StoreNow(), ExpectedAfter(kind, run.before, key, hostile));
      check(run);
      EXPECT_LE(run.primitives.maxIterations, kMaxVerifierIterations);
    }
  }
}

void CheckSaverRun(HostileRun& run, bool lockExpected) {
  const RendererState& renderer = run.program.Renderer();
  EXPECT_EQ(renderer.ColourMode, run.Is("MODE") ? run.hostile.mode : 5);
  EXPECT_EQ(renderer.CurrentColour, run.Is("SENTAKU_COLORN") ? run.hostile.colour : kRed);
  EXPECT_EQ(renderer.seedVariant == SeedVariant::TimeLinked,
            run.Is("SYURUI") && run.hostile.timeLinked);
  EXPECT_EQ(run.program.CurrentRun().PasswordProtected, lockExpected);

  run.backend.forms.AdvanceTime(kTimerMs);
  run.backend.forms.KeyPress("Form1", 'a');
  if (!lockExpected) {
    EXPECT_TRUE(run.Ended());
    EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
    return;
  }
  // Only the stored text unlocks; a missing password is the empty one.
  std::string password = run.Is("PASW") ? run.hostile.text : "secret";
  if (password == "ERROR") password.clear();
  run.backend.forms.Type("Form4", "Text1", password + "x");
  run.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_FALSE(run.Ended());
  run.backend.forms.Type("Form4", "Text1", password);
  run.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_TRUE(run.Ended());
  EXPECT_TRUE(run.program.CurrentRun().ExitApproved);
  EXPECT_TRUE(run.backend.windows.StartedProcesses().empty());
}

TEST(HostileSettings, ASaverRunReadsEachTextByItsKeysRules) {
  ForEveryHostileStore(Kind::Saver, [](HostileRun& run) { CheckSaverRun(run, false); });
}

TEST(HostileSettings, ALockedSaverRunUnlocksOnlyWithTheStoredText) {
  ForEveryHostileStore(Kind::LockedSaver,
                       [](HostileRun& run) { CheckSaverRun(run, !run.Is("PASW_SET")); });
}

TEST(HostileSettings, TheSettingsDialogShowsEachTextByItsKeysRules) {
  ForEveryHostileStore(Kind::Settings, [](HostileRun& run) {
    HeadlessWindow* dialog = run.Window("Form2");
    ASSERT_NE(dialog, nullptr);
    const int mode = run.Is("MODE") ? run.hostile.mode : 5;
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(dialog->Value("Option" + std::to_string(k)), k == mode ? 1 : 0) << "Option" << k;
    }
    EXPECT_EQ(dialog->Value("Check1"), run.Is("PASW_SET") ? 0 : 1);
    EXPECT_EQ(dialog->Value("Check2"), run.Is("SYURUI") ? 0 : 1);
    EXPECT_EQ(dialog->Text("Text2"), "");
    // The colour dialog opens on the stored colour; a cancel stores it in plain decimal.
    run.backend.forms.Click("Form2", "Command1");
    const Colour colour = run.Is("SENTAKU_COLORN") ? run.hostile.colour : kRed;
    EXPECT_EQ(run.backend.windows.ColourDialogs(), std::vector<Colour>{colour});
    EXPECT_EQ(run.Stored("SENTAKU_COLORN"), std::to_string(colour));
  });
}

TEST(HostileSettings, APreviewRunShowsItsPictureWhateverTheStoreHolds) {
  ForEveryHostileStore(Kind::Preview, [](HostileRun& run) {
    HeadlessWindow* preview = run.Window("Form3");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Parent(), HostileRun::kPreviewHost);
  });
}

// A PASW that only looks like a verifier is a plain-text password: the text itself unlocks, and
// no derivation runs, so an absurd cost can never freeze the unlock dialog.
TEST(HostileSettings, AMalformedVerifierIsThePlainTextPasswordItIs) {
  const std::string salt(22, 'A');    // 16 bytes
  const std::string digest(43, 'A');  // 32 bytes
  const std::string scheme = "$pbkdf2-sha256$i=";
  const std::string malformed[] = {
      scheme + "0$" + salt + "$" + digest,
      scheme + "-1$" + salt + "$" + digest,
      scheme + "+600000$" + salt + "$" + digest,
      scheme + "0600000$" + salt + "$" + digest,
      scheme + " 600000$" + salt + "$" + digest,
      scheme + "1200001$" + salt + "$" + digest,
      scheme + "100000001$" + salt + "$" + digest,
      scheme + "4294967297$" + salt + "$" + digest,
      scheme + "99999999999999999999$" + salt + "$" + digest,
      scheme + "600000$" + std::string(20, 'A') + "$" + digest,  // 15-byte salt
      scheme + "600000$" + std::string(88, 'A') + "$" + digest,  // 66-byte salt
      scheme + "600000$$" + digest,
      scheme + "600000$" + salt + "==$" + digest,
      scheme + "600000$" + std::string(21, 'A') + "-$" + digest,
      scheme + "600000$" + std::string(21, 'A') + "B$" + digest,  // stray low bits
      scheme + "600000$" + salt + "$" + std::string(42, 'A'),
      scheme + "600000$" + salt + "$" + std::string(44, 'A'),
      scheme + "600000$" + salt + "$",
      scheme + "600000$" + salt,
      scheme + "600000$" + salt + "$" + digest + "$",
      "$PBKDF2-SHA256$i=600000$" + salt + "$" + digest,
  };
  for (const std::string& stored : malformed) {
    SCOPED_TRACE(stored);
    testing::RecordingPrimitives primitives;
    ProgramRun run("/s", primitives);
    run.backend.store.Set("PASW_SET", "1");
    run.backend.store.Set("PASW", stored);
    run.Start();
    run.backend.forms.AdvanceTime(kTimerMs);
    run.backend.forms.KeyPress("Form1", 'a');
    run.backend.forms.Type("Form4", "Text1", "");
    run.backend.forms.KeyDown("Form4", kEnter);
    EXPECT_FALSE(run.Ended());
    run.backend.forms.Type("Form4", "Text1", stored);
    run.backend.forms.KeyDown("Form4", kEnter);
    EXPECT_TRUE(run.Ended());
    EXPECT_EQ(primitives.calls, 0);
  }
}

TEST(HostileSettings, AWellFormedVerifierIsCheckedAtItsOwnCost) {
  testing::RecordingPrimitives primitives;
  ProgramRun run("/s", primitives);
  run.backend.store.Set("PASW_SET", "1");
  run.backend.store.Set("PASW", MakePasswordVerifier("pass", primitives));
  run.Start();
  run.backend.forms.AdvanceTime(kTimerMs);
  run.backend.forms.KeyPress("Form1", 'a');
  run.backend.forms.Type("Form4", "Text1", run.Stored("PASW"));
  run.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_FALSE(run.Ended());
  run.backend.forms.Type("Form4", "Text1", "pass");
  run.backend.forms.KeyDown("Form4", kEnter);
  EXPECT_TRUE(run.Ended());
  EXPECT_EQ(primitives.calls, 3);
  EXPECT_EQ(primitives.minIterations, kVerifierIterations);
  EXPECT_EQ(primitives.maxIterations, kVerifierIterations);
}

}  // namespace
}  // namespace kaleidra::testing
