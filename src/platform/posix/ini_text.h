#pragma once
// The text of an INI file: sections, "key=value" lines, comments. Reading and changing one value
// leaves every other line as it was, so a hand-edited file keeps its comments and other sections.

#include <optional>
#include <string>
#include <string_view>

namespace kaleidra {

// Section and key names compare without regard to ASCII case, as the registry's do.
// A name that cannot stand on one INI line (empty, blanks at an end, a line break, NUL, '=' or
// brackets where they would change the line's meaning) is not storable: reads of it give the
// fallback and writes of it are dropped.
bool IsStorableSectionName(std::string_view name);
bool IsStorableKeyName(std::string_view name);

// Values may hold any bytes. Backslash, line breaks, tab and NUL are written as \\ \n \r \t \0,
// and a blank at either end as \s, so that every value is one line and reads back as it was.
// An unknown escape in a hand-edited file is kept as it stands.
std::string EscapeIniValue(std::string_view value);
std::string UnescapeIniValue(std::string_view stored);

// The value of the first line of that key in a section of that name, unescaped.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key);
// The text with that value created or replaced: the first line of the key is rewritten in place,
// a new key goes after the last line of its section, a new section at the end of the file.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace kaleidra
