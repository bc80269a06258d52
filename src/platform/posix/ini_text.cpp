/*
 * Finds and changes one value in INI text held in memory. Reading and writing share the same path:
 * the text is split into lines that are views into the caller's buffer, and Locate picks the key's
 * line or the place for a new one. Reading unescapes that line's value; writing copies the lines,
 * replaces or inserts one entry and joins them again. SetIniValue writes names as given, so
 * callers check them with the IsStorable functions first.
 */
#include "platform/posix/ini_text.h"

#include <cstddef>
#include <vector>

namespace kaleidra {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The '\r' of a CRLF line goes too, so both kinds of line end parse alike.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// A name must come back from ParseLine as it was written: Trim would strip blanks at its ends, and
// a leading '[', ';' or '#' would make the line a section or a comment.
bool IsStorableName(std::string_view name) {
  if (name.empty() || name != Trim(name)) return false;
  for (char c : name) {
    if (c == '\n' || c == '\r' || c == '\0') return false;
  }
  return name.front() != '[' && name.front() != ';' && name.front() != '#';
}

// One line of the file, as the reader sees it.
struct Line {
  enum Kind { Other, Section, Entry } kind = Other;
  std::string_view name;   // the section's or the key's name
  std::string_view value;  // an entry's stored (escaped) value
};

Line ParseLine(std::string_view raw) {
  std::string_view s = Trim(raw);
  if (s.empty() || s.front() == ';' || s.front() == '#') return {};
  if (s.front() == '[') {
    // A lone "[" also leaves here, so the size below is at least 2. The entries after an unclosed
    // header still count to the section before it.
    if (s.back() != ']') return {};
    return {Line::Section, Trim(s.substr(1, s.size() - 2)), {}};
  }
  // The first '=' splits the line, so "a=b=c" is the key "a" with the value "b=c".
  std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return {};
  return {Line::Entry, Trim(s.substr(0, eq)), Trim(s.substr(eq + 1))};
}

// The file's lines without their '\n', the byte-order mark kept out of the first.
struct Lines {
  std::string_view bom;
  std::vector<std::string_view> lines;
};

Lines SplitLines(std::string_view text) {
  Lines out;
  if (text.starts_with(kUtf8Bom)) {
    out.bom = text.substr(0, kUtf8Bom.size());
    text.remove_prefix(kUtf8Bom.size());
  }
  // A final '\n' adds no empty line: "a\nb\n" and "a\nb" both give two lines.
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    out.lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

// Where a key's line is, or where a new one would go.
struct Place {
  std::optional<std::size_t> entry;       // the key's first line
  std::optional<std::size_t> sectionEnd;  // after the last non-blank line of the first section
};

Place Locate(const std::vector<std::string_view>& lines, std::string_view section,
             std::string_view key) {
  Place place;
  bool inSection = false;
  bool inFirstSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Line line = ParseLine(lines[i]);
    if (line.kind == Line::Section) {
      inSection = SameName(line.name, section);
      // A section name may occur more than once: the key is looked for in each of them, but a new
      // key goes into the first.
      inFirstSection = inSection && !place.sectionEnd;
      if (inFirstSection) place.sectionEnd = i + 1;
      continue;
    }
    // Blank lines do not move the end. With "[A]", "x=1", "", "[B]" it goes from 1 to 2, so a new
    // key of A lands right after "x=1" and the blank line still parts the sections.
    if (inFirstSection && !Trim(lines[i]).empty()) place.sectionEnd = i + 1;
    if (inSection && line.kind == Line::Entry && SameName(line.name, key)) {
      place.entry = i;
      return place;
    }
  }
  return place;
}

}  // namespace

bool IsStorableSectionName(std::string_view name) {
  return IsStorableName(name) && name.find(']') == std::string_view::npos;
}

bool IsStorableKeyName(std::string_view name) {
  return IsStorableName(name) && name.find('=') == std::string_view::npos;
}

std::string EscapeIniValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      case ' ':
        // Only blanks at the ends would be lost to Trim, so " a b " is stored as "\sa b\s".
        out += (i == 0 || i + 1 == value.size()) ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UnescapeIniValue(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    char c = stored[i];
    // A backslash that ends the value has no partner and stays as it is.
    if (c != '\\' || i + 1 == stored.size()) {
      out += c;
      continue;
    }
    switch (stored[i + 1]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      case 's':
        out += ' ';
        break;
      default:
        out += c;
        continue;  // not ours: keep the backslash and read on
    }
    // Steps over the escape's second character, so a stored "\\n" gives a backslash and an "n",
    // not a line break.
    ++i;
  }
  return out;
}

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
  Lines file = SplitLines(text);
  Place place = Locate(file.lines, section, key);
  if (!place.entry) return std::nullopt;
  return UnescapeIniValue(ParseLine(file.lines[*place.entry]).value);
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  Lines file = SplitLines(text);
  Place place = Locate(file.lines, section, key);
  // A file written with CRLF line ends keeps them on the lines added here.
  std::string_view eol = !file.lines.empty() && file.lines[0].ends_with('\r') ? "\r" : "";
  std::string entry = std::string(key) + "=" + EscapeIniValue(value) + std::string(eol);

  std::vector<std::string> lines(file.lines.begin(), file.lines.end());
  if (place.entry) {
    // The whole line is replaced, so the key takes the caller's spelling and any blanks around '='
    // go.
    lines[*place.entry] = entry;
  } else if (place.sectionEnd) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.sectionEnd), entry);
  } else {
    // Sets the new section off with a blank line, unless the file is empty or already ends in one.
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back(eol);
    lines.push_back("[" + std::string(section) + "]" + std::string(eol));
    lines.push_back(entry);
  }

  std::string out(file.bom);
  // Each line gets a '\n', so a last line that had none gains it.
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

}  // namespace kaleidra
