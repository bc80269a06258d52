#include "startup/command_line.h"

#include <gtest/gtest.h>

namespace kaleidra {
namespace {

struct SwitchCase {
  const char* commandLine;
  Run run;
};

TEST(CommandLine, TheSwitchIsTheFirstTwoCharactersAfterBlanksInTheirOwnLetters) {
  const SwitchCase cases[] = {
      {"/s", Run::Saver},     {"/S", Run::Saver},         {"  /s", Run::Saver},
      {"/S /G", Run::Saver},  {"/sx", Run::Saver},        {"/p 42", Run::Preview},
      {"/P42", Run::Preview}, {"/c:1234", Run::Settings}, {"/C", Run::Settings},
      {"", Run::Settings},    {"   ", Run::Settings},     {"/x", Run::None},
      {"/", Run::None},       {" s/", Run::None},         {"／ｓ", Run::None},
      {"\t/s", Run::None},
  };
  for (const SwitchCase& c : cases) {
    EXPECT_EQ(RunOfSwitch(SwitchOf(c.commandLine)), c.run) << '"' << c.commandLine << '"';
  }
}

TEST(CommandLine, TheSwitchCountsCharactersNotBytes) {
  EXPECT_EQ(SwitchOf("  設定x"), "設定");
  EXPECT_EQ(SwitchOf("/"), "/");
}

TEST(CommandLine, OnlyAnUpperCaseGAnywhereIsARelaunch) {
  EXPECT_TRUE(IsRelaunch("/S /G"));
  EXPECT_TRUE(IsRelaunch("/s/G"));
  EXPECT_TRUE(IsRelaunch("x/Gy"));
  EXPECT_FALSE(IsRelaunch("/s /g"));
  EXPECT_FALSE(IsRelaunch("/s G"));
  EXPECT_FALSE(IsRelaunch(""));
}

struct HostCase {
  const char* commandLine;
  NativeWindow host;
};

TEST(CommandLine, TheHostWindowIsReadFromTheFourthCharacter) {
  const HostCase cases[] = {
      {"/p 42", 42},
      {"/p:42", 42},
      {"/P42", 2},              // the 4th character is the 2
      {"  /p 42", 0},           // the 4th character is the p
      {"/p    7 trailing", 7},  // blanks after the 3rd character are skipped
      {"/p 12abc", 12},         // as far as it forms a number
      {"/p", 0},
      {"/p abc", 0},
      {"/p 2.5", 2},  // halves go to the even neighbour
      {"/p 3.5", 4},
      {"/p 1e3", 1000},
      {"/p -5", 0},  // no window has a negative number
      {"/p 4294967295", 4294967295u},
      {"/p 4294967296", 0},  // beyond 32 bits names no window rather than wrapping
      {"/p 99999999999999999999999999", 0},
      {"/p 1e400", 0},
      {"/p .5", 0},
      {"/p +8", 8},
      {"設定 9", 9},  // characters, not bytes
  };
  for (const HostCase& c : cases) {
    EXPECT_EQ(HostWindowOf(c.commandLine), c.host) << '"' << c.commandLine << '"';
  }
}

}  // namespace
}  // namespace kaleidra
