/*
 * Checks how the text of a stored setting is turned into a number, and how that number becomes a
 * colour mode, a check box value, a lock, a colour or a seed style. Most tests walk a table of
 * texts with the expected result and put the text in a trace, so a failing row names itself. The
 * number tests come first because the conversions show the same leniency about blanks and
 * exponents. The last test goes the other way, from number to text and back.
 */
#include "settings/setting_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace kaleidra {
namespace {

using namespace std::string_literals;

// An empty number means the whole text is refused, which is a different result from reading 0.
struct NumberCase {
  std::string text;
  std::optional<double> number;
};

// Spaces and tabs around a number are accepted, a newline is not. The rows with a NUL need the s
// suffix, since a plain literal would end at the NUL. "5\0" stands apart from "1" because "\01"
// would be read as one octal escape.
TEST(SettingNumberTest, ReadsPlainDecimalAndNothingElse) {
  const NumberCase cases[] = {
      {"51", 51},
      {" 51", 51},
      {"51 ", 51},
      {"\t51\t", 51},
      {"+51", 51},
      {"-1", -1},
      {"0", 0},
      {"-0", 0},
      {"5.1e1", 51},
      {"51.", 51},
      {".5", 0.5},
      {"1E+2", 100},
      {"16711680", 16711680},
      {"99999999999999999999", 1e20},
      {"0000051", 51},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"ERROR", std::nullopt},
      {"51abc", std::nullopt},
      {"5 1", std::nullopt},
      {"--1", std::nullopt},
      {"+", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"0x33", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"１", std::nullopt},
      {"５１", std::nullopt},
      {"5\0"s
       "1",
       std::nullopt},
      {"51\0"s, std::nullopt},
      {"5\n1", std::nullopt},
      {"51\n", std::nullopt},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"1e-400", std::nullopt},
      {"1e99999999999999999999", std::nullopt},
  };
  for (const NumberCase& c : cases) {
    // PrintToString escapes the NUL and newline rows, which would garble a raw trace.
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(SettingNumber(c.text), c.number);
  }
}

TEST(SettingNumberTest, LongTextsAreFine) {
  // Length alone is no reason to refuse: the 100,000 zeros add nothing and the value stays 51.
  EXPECT_EQ(SettingNumber(std::string(100000, '0') + "51"), 51);
  EXPECT_EQ(SettingNumber(std::string(100000, '9')), std::nullopt);  // beyond a double
  EXPECT_EQ(SettingNumber(std::string(100000, 'x')), std::nullopt);
  EXPECT_EQ(SettingNumber("1." + std::string(100000, '0')), 1);
}

TEST(SettingNumberTest, EqualityIsNumeric) {
  EXPECT_TRUE(SettingEqualsNumber("1", 1));
  EXPECT_TRUE(SettingEqualsNumber("1.0", 1));
  EXPECT_TRUE(SettingEqualsNumber(" 1 ", 1));
  EXPECT_FALSE(SettingEqualsNumber("0", 1));
  EXPECT_FALSE(SettingEqualsNumber("1.0000001", 1));
  // An unreadable text equals no number, so it must not pass for 0 here or in the next line.
  EXPECT_FALSE(SettingEqualsNumber("ERROR", 0));
  EXPECT_FALSE(SettingEqualsNumber("", 0));
}

struct IntCase {
  std::string text;
  int value;
};

// Whole numbers from 51 to 60 give the number less 50, so "55" gives 5 and "60" gives 10; 61 and
// 55.5 give 0. "ERROR" gives 1, but just in capitals: "error" is an unreadable text and gives 0.
TEST(SettingConversionTest, ColourMode) {
  const IntCase cases[] = {
      {"ERROR", 1}, {"51", 1},  {"55", 5},    {"57", 7},   {"60", 10},  {" 55 ", 5},
      {"5.5e1", 5}, {"50", 0},  {"61", 0},    {"55.5", 0}, {"1", 0},    {"-55", 0},
      {"", 0},      {"abc", 0}, {"error", 0}, {"５５", 0}, {"55\n", 0}, {"1e400", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColourModeFromSetting(c.text), c.value);
  }
}

TEST(SettingConversionTest, CheckBoxAndLock) {
  const IntCase cases[] = {
      {"ERROR", 0}, {"0", 0},  {"1", 1},   {" 1", 1}, {"1.0", 1}, {"1e0", 1},
      {"2", 0},     {"-1", 0}, {"abc", 0}, {"", 0},   {"１", 0},  {"0.5", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CheckBoxValueFromSetting(c.text), c.value);
    // The lock has no column of its own: it must be on exactly where the check box value is 1.
    EXPECT_EQ(LockFromSetting(c.text), c.value == 1);
  }
}

// Rounding comes before the range check. So "-0.4" becomes 0 and is kept, while "16777215.5"
// becomes 16777216, one past 0xFFFFFF, and falls back to blue like an unreadable text.
TEST(SettingConversionTest, ChosenColour) {
  const struct {
    std::string text;
    Colour colour;
  } cases[] = {
      {"16711680", kBlue},
      {"255", kRed},
      {"0", kBlack},
      {"16777215", 0xFFFFFF},
      {" 65280 ", kGreen},
      {"2.5", 2},  // halves go to the even neighbour
      {"3.5", 4},
      {"-0.4", kBlack},  // rounds into range
      {"16777215.4", 0xFFFFFF},
      {"16777215.5", kBlue},  // rounds to 2^24
      {"16777216", kBlue},
      {"-1", kBlue},
      {"ERROR", kBlue},
      {"blue", kBlue},
      {"", kBlue},
      {"1e400", kBlue},
      {"99999999999999999999", kBlue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ChosenColourFromSetting(c.text), c.colour);
  }
}

// Time linked is the fallback here: -1 gives it, and so do unreadable texts such as "abc", but
// "ERROR" does not.
TEST(SettingConversionTest, SeedStyle) {
  const struct {
    std::string text;
    bool timeLinked;
  } cases[] = {
      {"ERROR", false}, {"0", false},   {"1", false},  {"2", false}, {"-1", true},
      {" -1 ", true},   {"-1.0", true}, {"abc", true}, {"", true},   {"error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SeedStyleIsTimeLinked(c.text), c.timeLinked);
  }
}

TEST(SettingConversionTest, TextsReadBackAsTheirNumbers) {
  // The smallest long long is written as a subtraction because 9223372036854775808 does not fit
  // the type as a literal. It is a power of two, so the comparison as a double is exact.
  for (long long number : {0LL, 1LL, -1LL, 51LL, 16711680LL, -9223372036854775807LL - 1}) {
    const std::string text = SettingText(number);
    EXPECT_EQ(text.find_first_of(" +."), std::string::npos) << text;
    EXPECT_EQ(SettingNumber(text), static_cast<double>(number)) << text;
  }
  EXPECT_EQ(SettingText(16711680), "16711680");
  EXPECT_EQ(SettingText(-1), "-1");
}

}  // namespace
}  // namespace kaleidra
