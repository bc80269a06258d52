#pragma once
// The six settings keys of the program and their reads and writes. Every read goes to the store;
// nothing is cached, so a change made by another process is seen at the next read.

#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace kaleidra {

enum class SettingKey { MODE, SYURUI, PASW_SET, PASW, SENTAKU_COLORN, KIDOU };

// What a read returns for a missing key (every key but KIDOU). A stored "ERROR" reads the same.
inline constexpr std::string_view kMissingSetting = "ERROR";
// KIDOU's reads pass the number 777 instead.
inline constexpr std::string_view kMissingKidou = "777";

inline constexpr std::string_view kSettingsApplication = "Kaleidra";
inline constexpr std::string_view kSettingsSection = "Startup";

// The key as it is named in the store: "MODE", "SENTAKU_COLORN", ...
std::string_view SettingKeyName(SettingKey key);

class Settings {
 public:
  explicit Settings(SettingsStore& store) : store_(store) {}

  // The stored text, or kMissingSetting (kMissingKidou for KIDOU) when the key is missing.
  std::string Read(SettingKey key) const;
  // Creates or replaces the value at once; false when the store kept what it had.
  bool Write(SettingKey key, std::string_view text) const;

 private:
  SettingsStore& store_;
};

}  // namespace kaleidra
