// The INI text of the Linux store, on any file a user could have edited and any value.
// Holds: no crash; a value written reads back byte for byte; every other key of every section
// reads as it did before the write; escaping round-trips and stays on one line.

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/posix/ini_text.h"

using namespace kaleidra;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = input.ConsumeRandomLengthString(16);
  const std::string key = input.ConsumeRandomLengthString(16);
  const std::string otherKey = input.ConsumeRandomLengthString(16);
  const std::string value = input.ConsumeRandomLengthString(64);
  const std::string file = input.ConsumeRemainingBytesAsString();

  const std::string escaped = EscapeIniValue(value);
  Require(escaped.find_first_of(std::string_view("\n\r\0", 3)) == std::string::npos);
  Require(UnescapeIniValue(escaped) == value);

  // Read-only paths first: a hand-edited file is parsed whatever names are asked for.
  const std::optional<std::string> otherBefore = FindIniValue(file, section, otherKey);
  FindIniValue(file, "Startup", key);
  if (!IsStorableSectionName(section) || !IsStorableKeyName(key)) return 0;

  const std::string changed = SetIniValue(file, section, key, value);
  Require(FindIniValue(changed, section, key) == value);
  if (IsStorableKeyName(otherKey) && otherKey.size() == key.size()) {
    bool sameName = true;
    for (std::size_t i = 0; i < key.size(); ++i) {
      sameName = sameName && std::tolower(static_cast<unsigned char>(key[i])) ==
                                 std::tolower(static_cast<unsigned char>(otherKey[i]));
    }
    if (sameName) return 0;
  }
  if (IsStorableKeyName(otherKey)) Require(FindIniValue(changed, section, otherKey) == otherBefore);
  return 0;
}
