// Every conversion of a settings text to a number, on any text.
// Holds: no crash; each answer lies in its key's range; a number is exactly what the C
// library reads from the same text; a text with a NUL or line break is no number; what the
// program writes reads back as the number written.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "settings/setting_texts.h"
#include "settings/settings.h"

using namespace kaleidra;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool HasAny(const std::string& text, const char* bytes, std::size_t count) {
  return text.find_first_of(std::string_view(bytes, count)) != std::string::npos;
}

// strtod accepts more than the settings do (hex, inf, nan, leading line breaks), so it only
// serves as the reference for texts the conversion took as numbers.
void CheckAgainstLibrary(const std::string& text, double value) {
  char* end = nullptr;
  const double reference = std::strtod(text.c_str(), &end);
  Require(end != text.c_str());
  Require(std::strspn(end, " \t") == std::strlen(end));
  Require(reference == value || (value == 0 && reference == 0));
}

void CheckConversions(const std::string& text) {
  const std::optional<double> number = SettingNumber(text);
  if (number) {
    Require(std::isfinite(*number));
    Require(!HasAny(text, "\0\n\r", 3));
    CheckAgainstLibrary(text, *number);
  }
  Require(SettingEqualsNumber(text, 1) == (number == 1.0));

  const int mode = ColourModeFromSetting(text);
  Require(mode >= 0 && mode <= 10);
  if (text != kMissingSetting) Require(mode == 0 || number == 50.0 + mode);

  const int box = CheckBoxValueFromSetting(text);
  Require(box == (number == 1.0 ? 1 : 0));
  Require(LockFromSetting(text) == (box == 1));

  const Colour colour = ChosenColourFromSetting(text);
  Require(colour <= 0xFFFFFF);
  if (!number) Require(colour == kBlue);

  if (text != kMissingSetting) Require(SeedStyleIsTimeLinked(text) == (!number || *number == -1));
}

void CheckRoundTrip(long long written) {
  const std::optional<double> number = SettingNumber(SettingText(written));
  Require(number && *number == static_cast<double>(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  CheckRoundTrip(input.ConsumeIntegral<long long>());
  CheckConversions(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
