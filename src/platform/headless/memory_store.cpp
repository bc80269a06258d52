/*
 * Keeps all settings in one map and logs the traffic. Read and Write sort each call by
 * IsOwnSection: the program's own section goes to the logs, any other raises a flag that is not
 * lowered again. Set, Remove and Get use the same map without logging, so a test can prepare what
 * Read returns and inspect what Write left.
 */
#include "platform/headless/memory_store.h"

namespace kaleidra {
namespace {

constexpr std::string_view kApplication = "Kaleidra";
constexpr std::string_view kSection = "Startup";

}  // namespace

MemoryStore::Address MemoryStore::At(std::string_view application, std::string_view section,
                                     std::string_view key) {
  // The parts stay separate in the tuple, so "a", "bc" and "ab", "c" never share an entry.
  return {std::string(application), std::string(section), std::string(key)};
}

bool MemoryStore::IsOwnSection(std::string_view application, std::string_view section) {
  return application == kApplication && section == kSection;
}

std::string MemoryStore::Read(std::string_view application, std::string_view section,
                              std::string_view key, std::string_view fallback) {
  if (IsOwnSection(application, section)) {
    // Logged before the lookup, so a key that is missing and gets the fallback appears too.
    reads_.emplace_back(key);
  } else {
    touchedOtherSections_ = true;
  }
  const auto found = values_.find(At(application, section, key));
  return found == values_.end() ? std::string(fallback) : found->second;
}

bool MemoryStore::Write(std::string_view application, std::string_view section,
                        std::string_view key, std::string_view text) {
  const bool own = IsOwnSection(application, section);
  // Set before the failure check: even a failed write counts as touching another section.
  if (!own) touchedOtherSections_ = true;
  if (failWrites_) return false;
  if (own) writes_.push_back({std::string(key), std::string(text)});
  values_[At(application, section, key)] = std::string(text);
  return true;
}

void MemoryStore::Set(std::string_view key, std::string_view text) {
  // Ignores failWrites_, so a test can still prepare values while writes fail.
  values_[At(kApplication, kSection, key)] = std::string(text);
}

void MemoryStore::Remove(std::string_view key) { values_.erase(At(kApplication, kSection, key)); }

std::optional<std::string> MemoryStore::Get(std::string_view key) const {
  const auto found = values_.find(At(kApplication, kSection, key));
  // Tells a missing key from one stored with empty text.
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

}  // namespace kaleidra
