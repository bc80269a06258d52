#pragma once
// Settings texts as REG_SZ values under HKEY_CURRENT_USER\Software\<application>\<section>.

#include "platform/settings_store.h"

namespace kaleidra::win32 {

class RegistryStore final : public SettingsStore {
 public:
  // A value that is not REG_SZ reads as missing; a write replaces it with REG_SZ.
  // A REG_SZ value with an embedded NUL reads up to the NUL.
  std::string Read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view fallback) override;
  // False when the key cannot be created or opened for writing, or the value not set.
  bool Write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;
};

}  // namespace kaleidra::win32
