/*
 * Gives each settings key its stored name and passes reads and writes to the store under one
 * application and section. Read also picks the fallback text by key.
 */
#include "settings/settings.h"

namespace kaleidra {

std::string_view SettingKeyName(SettingKey key) {
  switch (key) {
    case SettingKey::MODE:
      return "MODE";
    case SettingKey::SYURUI:
      return "SYURUI";
    case SettingKey::PASW_SET:
      return "PASW_SET";
    case SettingKey::PASW:
      return "PASW";
    case SettingKey::SENTAKU_COLORN:
      return "SENTAKU_COLORN";
    case SettingKey::KIDOU:
      return "KIDOU";
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return "";
}

std::string Settings::Read(SettingKey key) const {
  const std::string_view fallback = key == SettingKey::KIDOU ? kMissingKidou : kMissingSetting;
  return store_.Read(kSettingsApplication, kSettingsSection, SettingKeyName(key), fallback);
}

bool Settings::Write(SettingKey key, std::string_view text) const {
  return store_.Write(kSettingsApplication, kSettingsSection, SettingKeyName(key), text);
}

}  // namespace kaleidra
