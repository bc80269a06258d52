/*
 * Exercises the settings store against real files in a temporary directory that is made and
 * removed around each test using the fixture. Values go in through Write and are checked both
 * through Read, which reports failure only by returning the caller's fallback, and as the raw
 * bytes of the file. Later tests cover symbolic links, writes that cannot succeed and several
 * processes writing at once. The last test needs no store: it changes environment variables and
 * checks the directory derived from them.
 */
#include "platform/qt/ini_settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kaleidra {
namespace {

namespace fs = std::filesystem;

class IniStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable string, and pattern holds the
    // real name only after the call.
    std::string pattern = (fs::temp_directory_path() / "kaleidra-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads in binary so that line ends are compared as stored. A file that cannot be opened gives
  // an empty string.
  std::string FileText() {
    std::ifstream in(dir_ / "Kaleidra" / "Kaleidra.ini", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(IniStoreTest, MissingKeysAndBadNamesGiveTheFallback) {
  IniSettingsStore store(dir_);
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  store.Write("Kaleidra", "Startup", "MODE", "51");
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "51");
  // The application name becomes a directory name, and none of these names a single directory
  // below dir_. The fallback 777 differs from the 52 just written, so a write that got through
  // would show.
  for (const char* application : {"", ".", "..", "a/b"}) {
    store.Write(application, "Startup", "MODE", "52");
    EXPECT_EQ(store.Read(application, "Startup", "MODE", "777"), "777") << application;
  }
  store.Write("Kaleidra", "Startup", "BAD\nKEY", "1");
  // Comparing the whole file also shows that the key with a line break left nothing behind.
  EXPECT_EQ(FileText(), "[Startup]\nMODE=51\n");
}

TEST_F(IniStoreTest, EveryReadSeesAnotherWritersChange) {
  IniSettingsStore mine(dir_);
  IniSettingsStore theirs(dir_);
  mine.Write("Kaleidra", "Startup", "PASW", "old");
  theirs.Write("Kaleidra", "Startup", "PASW", "new\nline");
  // Mine has already written "old" itself, so a value remembered from its own write would show
  // here.
  EXPECT_EQ(mine.Read("Kaleidra", "Startup", "PASW", "ERROR"), "new\nline");
  EXPECT_EQ(FileText(), "[Startup]\nPASW=new\\nline\n");
  // Masking with perms::all leaves the permission bits; they must be exactly 0600, since the file
  // can hold a password.
  EXPECT_EQ(fs::status(dir_ / "Kaleidra" / "Kaleidra.ini").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(IniStoreTest, AFileKeptAsALinkStaysALink) {
  fs::create_directories(dir_ / "Kaleidra");
  { std::ofstream(dir_ / "dotfiles.ini") << "; mine\n"; }
  fs::create_symlink(dir_ / "dotfiles.ini", dir_ / "Kaleidra" / "Kaleidra.ini");
  IniSettingsStore store(dir_);
  store.Write("Kaleidra", "Startup", "MODE", "55");
  EXPECT_TRUE(fs::is_symlink(dir_ / "Kaleidra" / "Kaleidra.ini"));
  // FileText opens the path through the link, so this is the content of the link's target, with
  // the line that was there before still first.
  EXPECT_EQ(FileText(), "; mine\n\n[Startup]\nMODE=55\n");
}

TEST_F(IniStoreTest, AWriteThatCannotHappenLeavesTheFileAsItWas) {
  IniSettingsStore store(dir_);
  store.Write("Kaleidra", "Startup", "MODE", "51");
  // A directory where the settings file should be: the write can neither read nor replace it.
  fs::remove(dir_ / "Kaleidra" / "Kaleidra.ini");
  fs::create_directory(dir_ / "Kaleidra" / "Kaleidra.ini");
  store.Write("Kaleidra", "Startup", "MODE", "52");
  EXPECT_TRUE(fs::is_directory(dir_ / "Kaleidra" / "Kaleidra.ini"));
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  // Braces are needed: with parentheses this line would declare a function. The empty path stands
  // for having no configuration directory.
  IniSettingsStore homeless{fs::path()};
  homeless.Write("Kaleidra", "Startup", "MODE", "53");
  EXPECT_EQ(homeless.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
}

// Eight processes write 200 keys each into one file. A read-change-write cycle that is not
// exclusive would drop keys of another process, and the count at the end would fall below 1600.
TEST_F(IniStoreTest, ProcessesWritingDifferentKeysAtOnceLoseNothing) {
  constexpr int kProcesses = 8;
  constexpr int kKeysEach = 200;
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = ::fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      IniSettingsStore store(dir_);
      for (int k = 0; k < kKeysEach; ++k) {
        // The value is distinct for each key because k stays below 1000: process 3 writes
        // K3_17=3017.
        store.Write("Kaleidra", "Startup", "K" + std::to_string(p) + "_" + std::to_string(k),
                    std::to_string(p * 1000 + k));
      }
      ::_exit(0);
    }
  }
  // All children must have ended before the file is read, or keys still on their way would count
  // as lost.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  IniSettingsStore store(dir_);
  int found = 0;
  for (int p = 0; p < kProcesses; ++p) {
    for (int k = 0; k < kKeysEach; ++k) {
      std::string key = "K" + std::to_string(p) + "_" + std::to_string(k);
      // The comparison adds 1 for a key with the right value and 0 otherwise.
      found += store.Read("Kaleidra", "Startup", key, "missing") == std::to_string(p * 1000 + k);
    }
  }
  EXPECT_EQ(found, kProcesses * kKeysEach);
  // Only the settings file and its lock file may remain, so a temporary file left by a write fails
  // the test.
  for (const auto& entry : fs::directory_iterator(dir_ / "Kaleidra")) {
    EXPECT_TRUE(entry.path().filename() == "Kaleidra.ini" ||
                entry.path().filename() == "Kaleidra.ini.lock")
        << "left behind: " << entry.path();
  }
}

TEST(UserConfigDirectoryTest, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/config", "/home/me", "/x/config"},
      {"relative/config", "/home/me", "/home/me/.config"},
      {nullptr, "/home/me", "/home/me/.config"},
      {"", "/home/me", "/home/me/.config"},
  };
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // setenv may invalidate what getenv returned, so the values are copied before the loop.
  // Afterwards savedXdg is only compared with null, which tells an unset variable from an empty
  // one.
  std::string xdgBefore = savedXdg ? savedXdg : "";
  std::string homeBefore = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(UserConfigDirectory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
  }
  if (savedXdg)
    ::setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", homeBefore.c_str(), 1);
}

}  // namespace
}  // namespace kaleidra
