#include "platform/posix/ini_settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/posix/ini_text.h"

namespace kaleidra {
namespace {

// A descriptor closed on every path out.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and says whether the last of the data made it (NFS reports a full disk here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Settings fill a few hundred bytes; a file far larger is a mistake (a log or an image saved
// under the name) that must neither be loaded whole nor be written back.
constexpr std::size_t kLargestSettingsFile = 1 << 20;

// The whole file, or nothing when it cannot be read to its end: a part of it must never be
// taken for all of it and written back. Only a regular file holds settings; a pipe put in its
// place must not hang the program.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, bool& tooLarge) {
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  tooLarge = static_cast<std::uintmax_t>(status.st_size) > kLargestSettingsFile;
  if (tooLarge) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    // Grown since fstat, by a writer that is no settings writer of ours.
    tooLarge = text.size() > kLargestSettingsFile;
    if (tooLarge) return std::nullopt;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The settings may hold a password verifier: only the user may read them.
bool EnsurePrivateDirectory(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir.parent_path(), error);
  if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) {
    return std::filesystem::is_directory(dir, error);
  }
  return false;
}

// The temporary copy's name carries a marker of ours, so that clearing leftovers can never take
// a file of the user's own that happens to sit beside the settings ("Kaleidra.ini.backup").
constexpr std::string_view kTemporarySuffix = ".writing-XXXXXX";

// A writer killed between making its temporary copy and the rename leaves the copy behind. Only
// the holder of the lock makes one, so under the lock every copy there is is such a leftover.
void RemoveLeftoverCopies(const std::filesystem::path& file) {
  const std::string_view marker = kTemporarySuffix.substr(0, kTemporarySuffix.find('X'));
  const std::string prefix = file.filename().string() + std::string(marker);
  const std::size_t copyLength = file.filename().string().size() + kTemporarySuffix.size();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() == copyLength && name.starts_with(prefix) && entry.is_regular_file(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

// The old file stays in place until the new one is wholly on disk: a full disk, a file-size
// limit or a failed flush leaves the settings as they were, never a part of them.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view text) {
  RemoveLeftoverCopies(file);
  std::string temporary = file.string() + std::string(kTemporarySuffix);
  FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) return false;
  const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0 && fd.Close();
  if (written && ::rename(temporary.c_str(), file.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

// Growing a file past the process's size limit raises SIGXFSZ, which would end the process
// with the settings dialog open; ignored, the write fails with EFBIG like a full disk.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// A settings file kept as a link (a dotfiles checkout) is rewritten where it points, so that the
// link stays.
std::filesystem::path ResolveLink(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_symlink(file, error)) return file;
  std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
  return error ? file : target;
}

// What changes when a write finishes: each one renames a new file into place.
std::pair<ino_t, std::int64_t> WriteStamp(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return {0, 0};
  return {status.st_ino,
          static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// Waits for the lock about a second past the last write another process finished: writers taking
// turns wait no longer than their writes take, while a holder that writes nothing (stopped in a
// debugger, stuck on a network file system) makes the write count as refused, as on a full disk,
// so that no saver waits for it before it covers the screen.
constexpr auto kLockPatience = std::chrono::seconds(1);
constexpr auto kLockRetry = std::chrono::milliseconds(2);

bool LockExclusive(int fd, const std::filesystem::path& file) {
  auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  auto stamp = WriteStamp(file);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    const auto now = std::chrono::steady_clock::now();
    if (const auto seen = WriteStamp(file); seen != stamp) {
      stamp = seen;
      deadline = now + kLockPatience;
    }
    if (now >= deadline) return false;
    std::this_thread::sleep_for(kLockRetry);
  }
}

}  // namespace

std::filesystem::path UserConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return {};
  return std::filesystem::path(home) / ".config";
}

IniSettingsStore::IniSettingsStore(std::filesystem::path configDirectory)
    : configDirectory_(std::move(configDirectory)) {}

std::filesystem::path IniSettingsStore::FileOf(std::string_view application) const {
  bool plainName = !application.empty() && application != "." && application != ".." &&
                   application.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
  if (configDirectory_.empty() || !plainName) return {};
  std::string name(application);
  return configDirectory_ / name / (name + ".ini");
}

std::string IniSettingsStore::Read(std::string_view application, std::string_view section,
                                   std::string_view key, std::string_view fallback) {
  std::filesystem::path file = FileOf(application);
  if (file.empty() || !IsStorableSectionName(section) || !IsStorableKeyName(key)) {
    return std::string(fallback);
  }
  std::optional<std::string> text = ReadFile(file);
  if (!text) return std::string(fallback);
  return FindIniValue(*text, section, key).value_or(std::string(fallback));
}

bool IniSettingsStore::Write(std::string_view application, std::string_view section,
                             std::string_view key, std::string_view text) {
  std::filesystem::path file = FileOf(application);
  if (file.empty() || !IsStorableSectionName(section) || !IsStorableKeyName(key)) return false;
  if (!EnsurePrivateDirectory(file.parent_path())) return false;

  std::string lockName = file.string() + ".lock";
  FileDescriptor lock(::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return false;
  if (!LockExclusive(lock.get(), file)) return false;

  std::optional<std::string> current = ReadFile(file);
  std::error_code error;
  // Unreadable, or not known to be absent: never overwrite it blind.
  if (!current && (std::filesystem::exists(file, error) || error)) return false;
  std::string changed = SetIniValue(current.value_or(""), section, key, text);
  if (changed == current) return true;
  const FileSizeSignalIgnored sizeLimitIsAnError;
  return ReplaceFileAtomically(ResolveLink(file), changed);
}

std::optional<std::string> IniSettingsStore::ReadFile(const std::filesystem::path& file) {
  bool tooLarge = false;
  std::optional<std::string> text = ReadWholeFile(file, tooLarge);
  if (tooLarge && !reportedTooLarge_) {
    // Once per process: every setting read would say it again.
    std::fprintf(stderr, "kaleidra: %s is larger than %zu bytes; its settings are not used\n",
                 file.c_str(), kLargestSettingsFile);
    reportedTooLarge_ = true;
  }
  return text;
}

}  // namespace kaleidra
