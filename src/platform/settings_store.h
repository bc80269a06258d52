#pragma once
// The per-user store of setting texts, addressed by application, section and key.
// Windows: the registry under HKEY_CURRENT_USER\Software\<application>\<section>, REG_SZ.
// Linux: an INI file in the user's configuration directory. Every read goes to the store.

#include <string>
#include <string_view>

namespace kaleidra {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // The stored text (UTF-8), or fallback when the key is missing.
  virtual std::string Read(std::string_view application, std::string_view section,
                           std::string_view key, std::string_view fallback) = 0;
  // Creates or replaces the value at once. False when it did not stick: the store then holds
  // what it held before, for this key and every other.
  virtual bool Write(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view text) = 0;
};

}  // namespace kaleidra
