#pragma once
// A settings store in memory, for tests. Keeps every application and section apart; the test
// helpers and the logs speak of Kaleidra / Startup, the program's own section.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/settings_store.h"

namespace kaleidra {

struct StoreWrite {
  std::string key;
  std::string text;
  friend bool operator==(const StoreWrite&, const StoreWrite&) = default;
};

class MemoryStore final : public SettingsStore {
 public:
  std::string Read(std::string_view application, std::string_view section, std::string_view key,
                   std::string_view fallback) override;
  // While writes fail, the store is left as it is and nothing is logged.
  bool Write(std::string_view application, std::string_view section, std::string_view key,
             std::string_view text) override;

  // Test side, all in Kaleidra / Startup. Set and Remove are not logged.
  void Set(std::string_view key, std::string_view text);
  void Remove(std::string_view key);
  std::optional<std::string> Get(std::string_view key) const;
  // From now on every Write fails (a full disk, a read-only store), or succeeds again.
  void FailWrites(bool fail) { failWrites_ = fail; }
  // Every Write to Kaleidra / Startup that stuck, in order.
  const std::vector<StoreWrite>& Writes() const { return writes_; }
  // The key of every Read of Kaleidra / Startup, in order.
  const std::vector<std::string>& Reads() const { return reads_; }
  // Whether anything was ever read or written outside Kaleidra / Startup.
  bool TouchedOtherSections() const { return touchedOtherSections_; }

 private:
  using Address = std::tuple<std::string, std::string, std::string>;
  static Address At(std::string_view application, std::string_view section, std::string_view key);
  static bool IsOwnSection(std::string_view application, std::string_view section);

  std::map<Address, std::string> values_;
  std::vector<StoreWrite> writes_;
  std::vector<std::string> reads_;
  bool touchedOtherSections_ = false;
  bool failWrites_ = false;
};

}  // namespace kaleidra
