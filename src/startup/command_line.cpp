/*
 * Cuts the start-up command line into a switch, a relaunch mark and a host window number. SwitchOf
 * yields the text that RunOfSwitch judges, while IsRelaunch and HostWindowOf each scan the whole
 * line on their own. Positions are counted in UTF-8 characters by FromCharacter, so a multi-byte
 * character is never cut in half.
 */
#include "startup/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace kaleidra {
namespace {

// UTF-8 bytes after the first of a character have the top bits 10.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string_view WithoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

// The length of the longest prefix that reads as [sign] digits [. digits] [e [sign] digits].
std::size_t NumberPrefixLength(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  const std::size_t intStart = at;
  at = DigitsFrom(text, at);
  bool anyDigit = at > intStart;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fracStart = at + 1;
    const std::size_t fracEnd = DigitsFrom(text, fracStart);
    // A point with no digit on either side is not taken: "5." has length 2, "." has length 0.
    if (anyDigit || fracEnd > fracStart) {
      anyDigit = true;
      at = fracEnd;
    }
  }
  if (!anyDigit) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exp = at + 1;
    if (exp < text.size() && (text[exp] == '+' || text[exp] == '-')) ++exp;
    const std::size_t expEnd = DigitsFrom(text, exp);
    // An exponent without digits is left out of the prefix, so "5e+" reads as "5" with length 1.
    if (expEnd > exp) at = expEnd;
  }
  return at;
}

// The UTF-8 text from its n-th character on (characters counted from 0, not bytes).
std::string_view FromCharacter(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t seen = 0; seen < n && at < text.size(); ++seen) {
    ++at;
    while (at < text.size() && IsContinuationByte(text[at])) ++at;
  }
  return text.substr(at);
}

}  // namespace

std::string SwitchOf(std::string_view commandLine) {
  const std::string_view rest = WithoutLeadingBlanks(commandLine);
  // FromCharacter returns what follows the second character; the difference in size is the byte
  // length of the first two.
  return std::string(rest.substr(0, rest.size() - FromCharacter(rest, 2).size()));
}

Run RunOfSwitch(std::string_view switchText) {
  if (switchText == "/s" || switchText == "/S") return Run::Saver;
  if (switchText == "/p" || switchText == "/P") return Run::Preview;
  if (switchText.empty() || switchText == "/c" || switchText == "/C") return Run::Settings;
  return Run::None;
}

bool IsRelaunch(std::string_view commandLine) {
  return commandLine.find("/G") != std::string_view::npos;
}

NativeWindow HostWindowOf(std::string_view commandLine) {
  // The three characters are counted from the raw start, leading blanks included. "/p 66" and " /p
  // 66" both give 66, but with two leading blanks the rest is "p 66" and the result is 0.
  const std::string_view rest = WithoutLeadingBlanks(FromCharacter(commandLine, 3));
  const std::size_t length = NumberPrefixLength(rest);
  if (length == 0) return 0;
  std::string_view number = rest.substr(0, length);
  // from_chars accepts a minus but no plus.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range either way (huge, or a tiny fraction) gives no usable handle.
  if (error != std::errc{} || end != number.data() + number.size()) return 0;
  const double rounded = std::nearbyint(value);
  // Tested after rounding, so 4294967295.5, which rounds up to 4294967296, gives 0 instead of
  // overflowing the 32-bit range.
  if (!(rounded >= 0 && rounded <= static_cast<double>(UINT32_MAX))) return 0;
  return static_cast<NativeWindow>(rounded);
}

}  // namespace kaleidra
