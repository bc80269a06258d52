/*
 * Checks that Settings passes reads and writes straight through to its store under one fixed
 * application and section. Each test builds a fresh in-memory store, wraps it in a Settings and
 * then looks at either side. Changing the map directly plays the part of another process. The key
 * KIDOU gets separate checks because its default differs from that of the other keys.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace kaleidra {
namespace {

// Keeps every address part, so that a wrong application or section shows as a missing key.
class MapStore : public SettingsStore {
 public:
  // The fallback is returned just for an absent address; a stored text, even an empty one, comes
  // back as it is.
  std::string Read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view fallback) override {
    const auto found = values.find(Address(application, section, key));
    return found == values.end() ? std::string(fallback) : found->second;
  }
  bool Write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override {
    values[Address(application, section, key)] = std::string(text);
    return true;
  }
  // Copies the views into strings, so a map key does not depend on the caller's text staying
  // alive.
  static std::tuple<std::string, std::string, std::string> Address(std::string_view a,
                                                                   std::string_view s,
                                                                   std::string_view k) {
    return {std::string(a), std::string(s), std::string(k)};
  }
  std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

TEST(SettingsTest, MissingKeysReadAsTheirDefaults) {
  MapStore store;
  const Settings settings(store);
  for (SettingKey key : {SettingKey::MODE, SettingKey::SYURUI, SettingKey::PASW_SET,
                         SettingKey::PASW, SettingKey::SENTAKU_COLORN}) {
    EXPECT_EQ(settings.Read(key), "ERROR") << SettingKeyName(key);
  }
  // KIDOU is left out of the loop above because its default is a number text, not "ERROR".
  EXPECT_EQ(settings.Read(SettingKey::KIDOU), "777");
}

TEST(SettingsTest, WritesUnderKaleidraStartupWithTheKeyNames) {
  MapStore store;
  const Settings settings(store);
  settings.Write(SettingKey::SENTAKU_COLORN, "16711680");
  settings.Write(SettingKey::PASW_SET, "1");
  settings.Write(SettingKey::KIDOU, "0");
  EXPECT_EQ(store.values.at(MapStore::Address("Kaleidra", "Startup", "SENTAKU_COLORN")),
            "16711680");
  EXPECT_EQ(store.values.at(MapStore::Address("Kaleidra", "Startup", "PASW_SET")), "1");
  EXPECT_EQ(store.values.at(MapStore::Address("Kaleidra", "Startup", "KIDOU")), "0");
  // The size catches a stray entry, such as one text also stored under a second address, which the
  // lookups above would not notice.
  EXPECT_EQ(store.values.size(), 3u);
}

// The second read would still give "old" if Settings kept a copy of what it wrote or read.
TEST(SettingsTest, EveryReadGoesToTheStore) {
  MapStore store;
  const Settings settings(store);
  settings.Write(SettingKey::PASW, "old");
  EXPECT_EQ(settings.Read(SettingKey::PASW), "old");
  // Another process changes the store behind our back.
  store.values[MapStore::Address("Kaleidra", "Startup", "PASW")] = "new";
  EXPECT_EQ(settings.Read(SettingKey::PASW), "new");
}

TEST(SettingsTest, AStoredErrorReadsLikeAMissingKey) {
  MapStore store;
  const Settings settings(store);
  settings.Write(SettingKey::KIDOU, "ERROR");
  // For KIDOU a stored "ERROR" can be told from a missing key, which reads "777". For MODE, below,
  // the two look the same.
  EXPECT_EQ(settings.Read(SettingKey::KIDOU), "ERROR");
  settings.Write(SettingKey::MODE, "ERROR");
  EXPECT_EQ(settings.Read(SettingKey::MODE), kMissingSetting);
}

}  // namespace
}  // namespace kaleidra
