// A writer of the Linux store killed with SIGKILL at random moments never leaves a truncated or
// empty settings file: after every kill the file parses and holds every key whose write had
// returned, from this writer and from all the killed ones before it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/ini_settings_store.h"

namespace kaleidra {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;

struct Writer {
  pid_t pid = -1;
  int output = -1;  // the read end of the writer's stdout
};

Writer StartWriter(const fs::path& dir, const std::string& prefix) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execl(STORE_WRITER, STORE_WRITER, dir.c_str(), prefix.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  return {pid, pipeEnds[0]};
}

// Reads the writer's reports until at least one whole line is there (or it has died).
std::string ReadFirstReport(int output) {
  std::string text;
  char buffer[256];
  while (text.find('\n') == std::string::npos) {
    const ssize_t n = ::read(output, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The last number the writer reported before it died, or -1 when it reported none.
long LastReported(std::string text, int output) {
  char buffer[4096];
  for (ssize_t n; (n = ::read(output, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(output);
  // Only whole lines count: the last one may have been cut by the kill.
  const std::size_t end = text.rfind('\n');
  if (end == std::string::npos) return -1;
  const std::size_t start = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
  return std::stol(text.substr(start == std::string::npos ? 0 : start + 1, end));
}

// The "key=value" lines of the file; the writers' keys and values need no unescaping.
std::map<std::string, std::string> Values(const std::string& text) {
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

fs::path NewDirectory() {
  std::string pattern = (fs::temp_directory_path() / "kaleidra-crash-XXXXXX").string();
  return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

// Starts a writer, waits until it is writing, and kills it a few milliseconds later, somewhere
// in the middle of one of its writes. Returns its last finished key, or -1.
long KillWhileWriting(const fs::path& dir, const std::string& prefix, int microseconds) {
  Writer writer = StartWriter(dir, prefix);
  if (writer.pid <= 0) return -2;
  const std::string firstReport = ReadFirstReport(writer.output);
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  ::kill(writer.pid, SIGKILL);
  int status = 0;
  if (::waitpid(writer.pid, &status, 0) != writer.pid || !WIFSIGNALED(status)) return -2;
  return LastReported(firstReport, writer.output);
}

TEST(StoreCrash, AKilledWriterLeavesAWholeFileWithEveryFinishedWrite) {
  const fs::path dir = NewDirectory();
  ASSERT_FALSE(dir.empty());
  const fs::path file = dir / "Kaleidra" / "Kaleidra.ini";
  IniSettingsStore store(dir);
  std::mt19937 random(20261220);
  std::uniform_int_distribution<int> microseconds(0, 5000);
  std::vector<long> finished;  // per killed writer, its last finished key

  for (int round = 0; round < kKills; ++round) {
    const std::string prefix = "W" + std::to_string(round) + "_";
    finished.push_back(KillWhileWriting(dir, prefix, microseconds(random)));
    ASSERT_GE(finished.back(), -1) << "the writer did not start, or stopped by itself";

    if (!fs::exists(file)) {
      ASSERT_TRUE(std::all_of(finished.begin(), finished.end(), [](long n) { return n < 0; }))
          << "a finished write left no file, kill " << round;
      continue;
    }
    const std::string text = FileText(file);
    ASSERT_TRUE(text.starts_with("[Startup]\n") && text.ends_with("\n"))
        << "kill " << round << ": " << text.size() << " bytes";
    if (finished.back() >= 0) {
      const std::string last = prefix + std::to_string(finished.back());
      ASSERT_EQ(store.Read("Kaleidra", "Startup", last, "missing"),
                "v" + std::to_string(finished.back()));
    }
    const std::map<std::string, std::string> values = Values(text);
    for (int w = 0; w <= round; ++w) {
      for (long n = 0; n <= finished[w]; ++n) {
        const auto found = values.find("W" + std::to_string(w) + "_" + std::to_string(n));
        ASSERT_TRUE(found != values.end() && found->second == "v" + std::to_string(n))
            << "kill " << round << " lost writer " << w << "'s key " << n;
      }
    }
  }
  fs::remove_all(dir);
}

// Each killed write leaves its temporary copy of the settings behind; they must not pile up in
// the user's configuration directory, one more at every crash.
TEST(StoreCrash, KilledWritersLeaveNoPileOfTemporaryFiles) {
  const fs::path dir = NewDirectory();
  ASSERT_FALSE(dir.empty());
  std::mt19937 random(7);
  std::uniform_int_distribution<int> microseconds(0, 5000);
  for (int round = 0; round < 20; ++round) {
    ASSERT_GE(KillWhileWriting(dir, "W" + std::to_string(round) + "_", microseconds(random)), -1);
  }
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(dir / "Kaleidra")) {
    const std::string name = entry.path().filename().string();
    if (name != "Kaleidra.ini" && name != "Kaleidra.ini.lock") leftovers.push_back(name);
  }
  EXPECT_LE(leftovers.size(), 1u) << leftovers.size() << " temporary files after 20 kills";
  fs::remove_all(dir);
}

// Cleaning up after killed writers must not take files of the user's own that happen to sit
// beside the settings.
TEST(StoreCrash, ClearingLeftoversKeepsTheUsersOwnFiles) {
  const fs::path dir = NewDirectory();
  ASSERT_FALSE(dir.empty());
  IniSettingsStore store(dir);
  store.Write("Kaleidra", "Startup", "MODE", "51");
  const fs::path kept[] = {dir / "Kaleidra" / "Kaleidra.ini.backup",
                           dir / "Kaleidra" / "Kaleidra.ini.2026-1",
                           dir / "Kaleidra" / "notes.txt"};
  for (const fs::path& file : kept) std::ofstream(file) << "mine\n";
  store.Write("Kaleidra", "Startup", "MODE", "52");
  for (const fs::path& file : kept) EXPECT_EQ(FileText(file), "mine\n") << file;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace kaleidra
