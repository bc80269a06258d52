/*
 * Turns settings texts into numbers, modes, flags and colours. SettingNumber does the parsing: it
 * trims blanks, takes off one sign, has IsPlainDecimal check the form and only then lets
 * from_chars compute the value. The conversions after it work on that optional number, and each
 * decides what a text without one means. No state is kept between calls.
 */
#include "settings/setting_texts.h"

#include <charconv>
#include <cmath>

#include "settings/settings.h"

namespace kaleidra {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Moves past a run of digits; returns how many there were.
std::size_t SkipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at - start;
}

// digits [. digits] [e [sign] digits], with at least one digit before the exponent. Checked
// here rather than left to the parser, which would also take "inf", "nan" and hex.
bool IsPlainDecimal(std::string_view text) {
  std::size_t at = 0;
  std::size_t mantissaDigits = SkipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissaDigits += SkipDigits(text, at);
  }
  // A digit on either side of the point is enough: "5." and ".5" pass, a lone "." does not.
  if (mantissaDigits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // An exponent mark needs digits after it, so "1e" and "1e+" are refused here.
    if (SkipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

}  // namespace

std::optional<double> SettingNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    // from_chars takes no leading plus, so the sign is removed first and a minus is put back at
    // the end. A second sign, as in "--1", then fails the form check.
    text.remove_prefix(1);
  }
  if (!IsPlainDecimal(text)) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

bool SettingEqualsNumber(std::string_view text, double number) {
  const std::optional<double> value = SettingNumber(text);
  return value && *value == number;
}

int ColourModeFromSetting(std::string_view modeText) {
  if (modeText == kMissingSetting) return 1;
  const std::optional<double> value = SettingNumber(modeText);
  for (int mode = 1; mode <= 10; ++mode) {
    // An empty optional equals no number, so a text that is no number falls through to 0. "53"
    // gives mode 3, and so does "5.3e1".
    if (value == 50 + mode) return mode;
  }
  return 0;
}

std::optional<int> ColourModeFromNumberText(std::string_view text) {
  const std::optional<double> number = SettingNumber(text);
  if (!number) return std::nullopt;
  // "2.5" fails the floor comparison and gives 0. The cast below runs only for whole numbers from
  // 1 to 10.
  const bool known = *number >= 1 && *number <= 10 && *number == std::floor(*number);
  return known ? static_cast<int>(*number) : 0;
}

int CheckBoxValueFromSetting(std::string_view text) { return SettingEqualsNumber(text, 1) ? 1 : 0; }

bool LockFromSetting(std::string_view paswSet) { return SettingEqualsNumber(paswSet, 1); }

Colour ChosenColourFromSetting(std::string_view text) {
  const std::optional<double> value = SettingNumber(text);
  if (!value) return kBlue;
  // nearbyint under the default rounding mode sends halves to the even neighbour.
  const double whole = std::nearbyint(*value);
  // The range is checked after rounding: "16777215.5" rounds to 16777216 and gives blue, while
  // "-0.5" rounds to minus zero, passes and gives 0.
  if (!(whole >= 0 && whole <= 0xFFFFFF)) return kBlue;
  return static_cast<Colour>(whole);
}

bool SeedStyleIsTimeLinked(std::string_view syurui) {
  // Must come before the parse: "ERROR" is no number and would otherwise count as time-linked
  // below.
  if (syurui == kMissingSetting) return false;
  const std::optional<double> value = SettingNumber(syurui);
  return !value || *value == -1;
}

std::string SettingText(long long number) { return std::to_string(number); }

}  // namespace kaleidra
