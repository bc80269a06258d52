#pragma once
// The Linux settings store: one INI file per application, <config>/<application>/<application>.ini,
// section per settings section, UTF-8. Every read reads the file afresh. Every write reads,
// changes and replaces the whole file (temporary file, then rename) while holding an exclusive
// flock on a lock file beside it, so processes writing different keys at once lose nothing and a
// reader never sees half a file. The lock is waited for about a second, and a file larger than
// a settings file could be is not read: both count as a refusal (the fallback, or false).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace kaleidra {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (the password database's home
// when HOME is unset); empty when there is no home at all.
std::filesystem::path UserConfigDirectory();

class IniSettingsStore : public SettingsStore {
 public:
  explicit IniSettingsStore(std::filesystem::path configDirectory);

  // The file of an application, or empty when the name cannot be a file name of its own.
  std::filesystem::path FileOf(std::string_view application) const;

  std::string Read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view fallback) override;
  // False on a failure (no home, a read-only directory, a full disk, a file-size limit, a
  // directory in the file's place, the lock held by another process, a file too large to be
  // settings), which leaves the file as it was.
  bool Write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;

 private:
  // The whole file, or nothing; says once on standard error that a file is too large.
  std::optional<std::string> ReadFile(const std::filesystem::path& file);

  std::filesystem::path configDirectory_;
  bool reportedTooLarge_ = false;
};

}  // namespace kaleidra
