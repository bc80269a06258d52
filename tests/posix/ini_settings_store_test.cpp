/*
 * Checks the settings store on real files, both through its own Read and Write and by looking at
 * the text, permissions and neighbours of the file it leaves. Each fixture test gets its own
 * temporary folder and points one or more stores at it; the settings of the application "Kaleidra"
 * then lie in Kaleidra/Kaleidra.ini, with a lock file beside it. Tests that need limits, fewer
 * privileges or true concurrency fork child processes and judge them by exit status and by the
 * file afterwards. The last test covers the choice of the configuration folder from the
 * environment.
 */
#include "platform/posix/ini_settings_store.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace kaleidra {
namespace {

namespace fs = std::filesystem;

// Serves as both the user and the group id when a test run as root gives up its privileges.
constexpr uid_t kNobody = 65534;

// Gives an empty string for a file that cannot be opened, so a missing file shows up as a failed
// comparison of text.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class IniStoreTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, which is why it gets the string's own buffer and `dir_` is
  // taken from the string only afterwards.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidra-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string FileText();

  fs::path dir_;
};

// The application's name is used twice, as the folder and as the stem of the file.
std::string IniStoreTest::FileText() { return ReadText(dir_ / "Kaleidra" / "Kaleidra.ini"); }

TEST_F(IniStoreTest, MissingKeysAndBadNamesGiveTheFallback) {
  IniSettingsStore store(dir_);
  // Nothing has been written yet, so there is neither a folder nor a file to read.
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  store.Write("Kaleidra", "Startup", "MODE", "51");
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "51");
  // The name becomes part of a path: "..", for example, would lead out of the configuration
  // folder. Write refuses such names and Read answers with the fallback.
  for (const char* application : {"", ".", "..", "a/b"}) {
    EXPECT_FALSE(store.Write(application, "Startup", "MODE", "52"));
    EXPECT_EQ(store.Read(application, "Startup", "MODE", "777"), "777") << application;
  }
  // A line break in a key would split its line in two. The comparison below shows that neither
  // this write nor those above left a trace.
  EXPECT_FALSE(store.Write("Kaleidra", "Startup", "BAD\nKEY", "1"));
  EXPECT_EQ(FileText(), "[Startup]\nMODE=51\n");
}

TEST_F(IniStoreTest, EveryReadSeesAnotherWritersChange) {
  // Two stores on one folder stand for two programs. `mine` has written "old" itself and must
  // still read what `theirs` wrote after it, so a value kept in memory would fail here.
  IniSettingsStore mine(dir_);
  IniSettingsStore theirs(dir_);
  mine.Write("Kaleidra", "Startup", "PASW", "old");
  theirs.Write("Kaleidra", "Startup", "PASW", "new\nline");
  EXPECT_EQ(mine.Read("Kaleidra", "Startup", "PASW", "ERROR"), "new\nline");
  // The line break is stored as a backslash and an n, which keeps the entry on one line; the read
  // above turned it back.
  EXPECT_EQ(FileText(), "[Startup]\nPASW=new\\nline\n");
  // The whole permission set is compared: read and write for the owner and nothing for anyone
  // else, since the file holds a password entry.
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
  // Read through the link, so this is the text of dotfiles.ini: its own comment line is kept, and
  // a blank line parts it from the new section.
  EXPECT_EQ(FileText(), "; mine\n\n[Startup]\nMODE=55\n");
}

TEST_F(IniStoreTest, AWriteThatCannotHappenSaysSoAndLeavesTheFileAsItWas) {
  IniSettingsStore store(dir_);
  // Creates the folder and the file that the steps below replace with other things.
  EXPECT_TRUE(store.Write("Kaleidra", "Startup", "MODE", "51"));
  // A directory where the settings file should be: the write can neither read nor replace it.
  fs::remove(dir_ / "Kaleidra" / "Kaleidra.ini");
  fs::create_directory(dir_ / "Kaleidra" / "Kaleidra.ini");
  EXPECT_FALSE(store.Write("Kaleidra", "Startup", "MODE", "52"));
  EXPECT_TRUE(fs::is_directory(dir_ / "Kaleidra" / "Kaleidra.ini"));
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  // A pipe there: neither a read nor a write waits for a writer that never comes.
  fs::remove(dir_ / "Kaleidra" / "Kaleidra.ini");
  ASSERT_EQ(::mkfifo((dir_ / "Kaleidra" / "Kaleidra.ini").c_str(), 0600), 0);
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  EXPECT_FALSE(store.Write("Kaleidra", "Startup", "MODE", "52"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "Kaleidra" / "Kaleidra.ini"));
  // An empty path stands for a user without a configuration folder.
  IniSettingsStore homeless{fs::path()};
  EXPECT_FALSE(homeless.Write("Kaleidra", "Startup", "MODE", "53"));
  EXPECT_EQ(homeless.Read("Kaleidra", "Startup", "MODE", "ERROR"), "ERROR");
  // A configuration folder that is a file.
  { std::ofstream(dir_ / "plain") << "mine"; }
  IniSettingsStore onAFile(dir_ / "plain");
  EXPECT_FALSE(onAFile.Write("Kaleidra", "Startup", "MODE", "54"));
  EXPECT_EQ(ReadText(dir_ / "plain"), "mine");
}

// Another process holding the store's lock (flock locks belong to the open file, so a second
// open here stands for it): a write waits a while, then is refused and changes nothing; a lock let
// go during the wait lets the write through.
TEST_F(IniStoreTest, AWriteWaitsForTheLockOnlySoLong) {
  IniSettingsStore store(dir_);
  ASSERT_TRUE(store.Write("Kaleidra", "Startup", "MODE", "51"));
  const fs::path lockFile = dir_ / "Kaleidra" / "Kaleidra.ini.lock";
  // Opened without O_CREAT, so this relies on the first write having made the lock file and left
  // it in place.
  const int held = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_FALSE(store.Write("Kaleidra", "Startup", "MODE", "52"));
  EXPECT_EQ(FileText(), "[Startup]\nMODE=51\n");
  // A read needs no lock: the file is only ever replaced whole.
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "MODE", "ERROR"), "51");
  // Closing the only descriptor of that open file lets the lock go. The write below starts while
  // it is still held, so it succeeds only if the store waits longer than these 200 milliseconds.
  std::thread letGo([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(held);
  });
  EXPECT_TRUE(store.Write("Kaleidra", "Startup", "MODE", "53"));
  // The checks since the thread started are EXPECTs, so the test cannot return before this join;
  // destroying a thread that is still joinable would end the program.
  letGo.join();
  EXPECT_EQ(FileText(), "[Startup]\nMODE=53\n");
}

// A file far larger than settings can be is neither read nor written back (which would lose
// whatever it holds), and standard error says why, once.
TEST_F(IniStoreTest, AFileLargerThanAMebibyteIsRefused) {
  const fs::path file = dir_ / "Kaleidra" / "Kaleidra.ini";
  const std::string settings = "[Startup]\nMODE=55\n";
  // The limit itself is still allowed: 1048576 bytes are read, 1048577 are not. The last size is
  // far beyond it.
  const struct {
    std::size_t size;
    bool read;
  } cases[] = {{1 << 20, true}, {(1 << 20) + 1, false}, {std::size_t{64} << 20, false}};
  for (const auto& c : cases) {
    fs::create_directories(file.parent_path());
    {
      std::ofstream out(file, std::ios::binary);
      // Fills up to the exact size with one comment line: for 1048576 bytes, 18 of settings,
      // 1048557 semicolons and a line break.
      out << settings << std::string(c.size - settings.size() - 1, ';') << '\n';
    }
    // A new store for each size, as the message is expected once per store.
    IniSettingsStore store(dir_);
    ::testing::internal::CaptureStderr();
    const std::string first = store.Read("Kaleidra", "Startup", "MODE", "ERROR");
    const std::string second = store.Read("Kaleidra", "Startup", "MODE", "ERROR");
    const bool wrote = store.Write("Kaleidra", "Startup", "KIDOU", "0");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, c.read ? "55" : "ERROR") << c.size;
    EXPECT_EQ(second, first) << c.size;
    EXPECT_EQ(wrote, c.read) << c.size;
    if (c.read) {
      EXPECT_EQ(said, "") << c.size;
    } else {
      EXPECT_EQ(fs::file_size(file), c.size) << "the refused file was changed";
      EXPECT_NE(said.find("Kaleidra.ini is larger than"), std::string::npos) << said;
      // The first line break must be the last character, so three refused calls gave a single
      // line. Empty output would pass this check too, which is why the one before it looks for the
      // message.
      EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
    }
    fs::remove(file);
  }
}

struct ChildLimits {
  rlim_t fileSizeBytes = RLIM_INFINITY;
  bool unprivileged = false;  // as root, which ignores a folder's permissions: as nobody
};

// What the child's body answers, or 100 + the signal that ended it.
int RunInChild(const ChildLimits& limits, const std::function<int()>& body) {
  // A lowered hard limit and a dropped user id cannot be taken back by an ordinary process, so
  // they are confined to a child.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit size = {limits.fileSizeBytes, limits.fileSizeBytes};
    // 90 and 91 mean that the child could not be set up; they lie apart from the body's answers
    // and from the signal range.
    if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(90);
    // The order matters: once the user id is dropped, the process may no longer change its groups.
    if (limits.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(91);
    }
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by signal 9, for example, gives 109. -1, above, means that there was no child to
  // judge.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A full disk (here a file-size limit, which needs no privileges) or a read-only folder: the
// write reports failure, the process lives on, and the file keeps every byte it had.
TEST_F(IniStoreTest, ARefusedWriteReportsFailureAndKeepsEveryStoredByte) {
  const fs::path folder = dir_ / "Kaleidra";
  IniSettingsStore store(dir_);
  ASSERT_TRUE(store.Write("Kaleidra", "Startup", "PASW_SET", "1"));
  ASSERT_TRUE(store.Write("Kaleidra", "Startup", "PASW", "$pbkdf2-sha256$i=600000$old$old"));
  const std::string stored = FileText();
  // As root, the tree is handed to the user the child will become. The child then owns the files,
  // and only the folder's permissions stand in its way. The iterator does not list `dir_` itself,
  // hence the extra call.
  if (::geteuid() == 0) {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chown(dir_.c_str(), kNobody, kNobody), 0);
  }
  const struct {
    const char* fault;
    // The new value has 200 characters and the old one 31, so the text grows by 169 bytes, while
    // the limit leaves room for 16.
    ChildLimits limits;
    fs::perms folderPermissions;
  } cases[] = {
      {"a file-size limit", {.fileSizeBytes = stored.size() + 16}, fs::perms::owner_all},
      {"a read-only folder", {.unprivileged = true}, fs::perms::owner_read | fs::perms::owner_exec},
  };
  for (const auto& c : cases) {
    fs::permissions(folder, c.folderPermissions);
    const int answer = RunInChild(c.limits, [&] {
      if (store.Write("Kaleidra", "Startup", "PASW", std::string(200, 'n'))) return 0;
      // The signal is ours to ignore only while we write.
      struct sigaction after {};
      ::sigaction(SIGXFSZ, nullptr, &after);
      return after.sa_handler == SIG_DFL ? 1 : 2;
    });
    // Given back before the checks, which list the folder, and so that the next case and the
    // clean-up can change it.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(answer, 1) << c.fault << " (0: stored, 2: SIGXFSZ left ignored, 100+: killed)";
    EXPECT_EQ(FileText(), stored) << c.fault;
    // Only the settings and the lock may remain; a half-written temporary file would show up here.
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_TRUE(entry.path().filename() == "Kaleidra.ini" ||
                  entry.path().filename() == "Kaleidra.ini.lock")
          << c.fault << " left behind " << entry.path();
    }
  }
  // The same write under no limit stores as usual.
  EXPECT_TRUE(store.Write("Kaleidra", "Startup", "PASW", std::string(200, 'n')));
  EXPECT_EQ(store.Read("Kaleidra", "Startup", "PASW_SET", "ERROR"), "1");
}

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
        // Each key and value is unique: process 3 writes K3_17 as 3017. The result is not looked
        // at here, because a refused or overwritten entry is missing from the count below.
        store.Write("Kaleidra", "Startup", "K" + std::to_string(p) + "_" + std::to_string(k),
                    std::to_string(p * 1000 + k));
      }
      ::_exit(0);
    }
  }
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
      // Adds 1 for each entry that reads back with its own value; all 1600 must do so.
      found += store.Read("Kaleidra", "Startup", key, "missing") == std::to_string(p * 1000 + k);
    }
  }
  EXPECT_EQ(found, kProcesses * kKeysEach);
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
  // Only an absolute XDG_CONFIG_HOME counts. A relative, unset (nullptr here) or empty one falls
  // back to .config under HOME.
  const Case cases[] = {
      {"/x/config", "/home/me", "/x/config"},
      {"relative/config", "/home/me", "/home/me/.config"},
      {nullptr, "/home/me", "/home/me/.config"},
      {"", "/home/me", "/home/me/.config"},
  };
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied before the loop, since setenv may overwrite or free what getenv pointed to. Afterwards
  // `savedXdg` serves only to tell unset from set.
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
