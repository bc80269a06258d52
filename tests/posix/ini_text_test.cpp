/*
 * Pins down the functions that keep settings as INI text, working on strings alone with no file on
 * disk. Escaping and unescaping are checked as a pair, and then once more through a write into
 * empty text and a lookup in the result. Reading is fed a hand-made text full of irregular lines.
 * Writing compares the whole resulting text, so a change to an unrelated line fails as well.
 */
#include "platform/posix/ini_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kaleidra {
namespace {

TEST(IniValueEscape, EveryValueIsOneLineAndReadsBackAsItWas) {
  // The explicit length 10 keeps the zero byte in "nul\0inside" (3 + 1 + 6 characters); from the
  // bare literal the string would end after "nul".
  const std::string values[] = {
      "",
      "16711680",
      "$pbkdf2-sha256$i=600000$c2FsdA$ZGlnZXN0",
      "two\nlines",
      "crlf\r\n",
      std::string("nul\0inside", 10),
      "C:\\path\\to",
      " leading and trailing ",
      "\ttab",
      "a=b;c#d [e]",
      "ﾊﾟｽﾜｰﾄﾞ",
      "\\n is not a newline",
  };
  for (const std::string& value : values) {
    std::string stored = EscapeIniValue(value);
    // The length 3 puts the zero byte into the search set too.
    EXPECT_EQ(stored.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << value;
    EXPECT_EQ(UnescapeIniValue(stored), value);
    std::string file = SetIniValue("", "Startup", "PASW", value);
    EXPECT_EQ(FindIniValue(file, "Startup", "PASW"), value);
  }
}

TEST(IniValueEscape, HandEditedBackslashesThatAreNoEscapeStayAsTheyAre) {
  EXPECT_EQ(UnescapeIniValue("C:\\Users\\me"), "C:\\Users\\me");
  EXPECT_EQ(UnescapeIniValue("ends in \\"), "ends in \\");
}

TEST(IniRead, FindsTheValueInItsSectionOnly) {
  // Case and the blanks around names and values do not count, so "[ startup ]" and "mode = 55  "
  // answer for Startup and MODE. Of two lines with the same key the first wins: 55, not 56.
  const std::string file =
      "\xEF\xBB\xBF; written by hand\r\n"
      "[Other]\r\n"
      "MODE=99\r\n"
      "  [ startup ]  \r\n"
      "# MODE=11\r\n"
      "mode = 55  \r\n"
      "MODE=56\r\n"
      "broken line\r\n"
      "[Startup\r\n"
      "KIDOU=1";
  EXPECT_EQ(FindIniValue(file, "Startup", "MODE"), "55");
  EXPECT_EQ(FindIniValue(file, "Other", "MODE"), "99");
  // "[Startup" is no section header, so KIDOU still belongs to [Startup].
  EXPECT_EQ(FindIniValue(file, "Startup", "KIDOU"), "1");
  EXPECT_EQ(FindIniValue(file, "Startup", "PASW"), std::nullopt);
  EXPECT_EQ(FindIniValue(file, "Missing", "MODE"), std::nullopt);
}

TEST(IniWrite, ChangesOneLineAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    const char* before;
    const char* key;
    const char* after;
  };
  // A replaced line takes the key as the caller spells it, so MODE=60 becomes mode=51. A last line
  // without a line end gets one before the new section follows.
  const Case cases[] = {
      {"empty file", "", "MODE", "[Startup]\nMODE=51\n"},
      {"replaces in place", "[Startup]\nMODE=60\nKIDOU=0\n", "mode",
       "[Startup]\nmode=51\nKIDOU=0\n"},
      {"new key before the blank line", "; mine\n[Startup]\nKIDOU=0\n\n[Other]\nX=1\n", "MODE",
       "; mine\n[Startup]\nKIDOU=0\nMODE=51\n\n[Other]\nX=1\n"},
      {"new section at the end", "[Other]\nX=1", "MODE", "[Other]\nX=1\n\n[Startup]\nMODE=51\n"},
      {"keeps CRLF and the byte-order mark", "\xEF\xBB\xBF[Startup]\r\nKIDOU=0\r\n", "MODE",
       "\xEF\xBB\xBF[Startup]\r\nKIDOU=0\r\nMODE=51\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetIniValue(c.before, "Startup", c.key, "51"), c.after) << c.name;
  }
}

TEST(IniNames, NamesThatWouldBreakTheLineAreNotStorable) {
  for (const char* good : {"MODE", "SENTAKU_COLORN", "a b"}) {
    EXPECT_TRUE(IsStorableKeyName(good)) << good;
    EXPECT_TRUE(IsStorableSectionName(good)) << good;
  }
  for (const char* bad : {"", " MODE", "MODE ", "MO\nDE", "[MODE", ";MODE", "#MODE"}) {
    EXPECT_FALSE(IsStorableKeyName(bad)) << bad;
    EXPECT_FALSE(IsStorableSectionName(bad)) << bad;
  }
  EXPECT_FALSE(IsStorableKeyName("A=B"));
  // An = ends the name on a key line but is plain text between brackets, where ] ends the name.
  EXPECT_TRUE(IsStorableSectionName("A=B"));
  EXPECT_FALSE(IsStorableSectionName("A]B"));
  EXPECT_FALSE(IsStorableKeyName(std::string("A\0B", 3)));
}

}  // namespace
}  // namespace kaleidra
