#include "platform/x11/display_scale.h"

#include <xcb/randr.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

constexpr double kBaseDpi = 96;
constexpr std::string_view kDpiResource = "Xft.dpi:\t";  // as xrdb writes it; Qt asks no other

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A decimal number with an optional fraction and exponent; no hex, no "inf" or "nan".
std::optional<double> Decimal(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// A whole number as C's strtol reads it with base 0: 0x for hex, a leading 0 for octal.
std::optional<long> Whole(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (text.size() > 1 && text[0] == '0') {
    base = 8;
    text.remove_prefix(1);
  }
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::optional<double> Positive(std::optional<double> value) {
  if (value && *value > 0) return value;
  return std::nullopt;
}

std::optional<double> Variable(const ScaleSources& sources, const char* name) {
  const char* value = sources.environment ? sources.environment(name) : nullptr;
  if (value == nullptr) return std::nullopt;
  return Positive(Decimal(value));
}

// The last Xft.dpi of the resources, rounded half away from zero as Qt rounds it.
std::optional<double> ResourceDpi(std::string_view resources) {
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = std::min(resources.find('\n'), resources.size());
    const std::string_view line = resources.substr(0, end);
    resources.remove_prefix(std::min(end + 1, resources.size()));
    if (!line.starts_with(kDpiResource)) continue;
    if (const std::optional<double> value = Decimal(line.substr(kDpiResource.size()))) {
      dpi = std::round(*value);
    }
  }
  return Positive(dpi);
}

std::optional<double> Dpi(const ScaleSources& sources) {
  const char* fontDpi = sources.environment ? sources.environment("QT_FONT_DPI") : nullptr;
  if (fontDpi != nullptr) {
    if (const std::optional<long> dpi = Whole(fontDpi); dpi && *dpi > 0) {
      return static_cast<double>(*dpi);
    }
  }
  return ResourceDpi(sources.resources);
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The dpi's factor rounded by the policy; Qt warns of an unknown policy and passes it through.
double Rounded(double factor, const ScaleSources& sources) {
  const char* policy =
      sources.environment ? sources.environment("QT_SCALE_FACTOR_ROUNDING_POLICY") : nullptr;
  const std::string_view name = policy ? policy : "";
  if (SameLetters(name, "Round")) return std::round(factor);
  if (SameLetters(name, "Ceil")) return std::ceil(factor);
  if (SameLetters(name, "Floor")) return std::floor(factor);
  if (SameLetters(name, "RoundPreferFloor")) {
    return factor - std::floor(factor) >= 0.75 ? std::ceil(factor) : std::floor(factor);
  }
  return factor;
}

// The factor QT_SCREEN_SCALE_FACTORS gives the primary screen: an entry naming it ("NAME=2"),
// else the first entry without a name; empty entries do not count.
std::optional<double> ScreenFactor(const ScaleSources& sources) {
  const char* list = sources.environment ? sources.environment("QT_SCREEN_SCALE_FACTORS") : nullptr;
  if (list == nullptr) return std::nullopt;
  std::string_view rest = list;
  std::optional<double> named;
  std::optional<double> first;
  int index = 0;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (entry.empty()) continue;
    const std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) {
      if (index++ == 0) first = Positive(Decimal(entry));
    } else if (entry.substr(0, equals) == sources.screenName && !sources.screenName.empty()) {
      named = Positive(Decimal(entry.substr(equals + 1)));
    }
  }
  return named ? named : first;
}

bool DpiScalingEnabled(const ScaleSources& sources) {
  const char* value =
      sources.environment ? sources.environment("QT_ENABLE_HIGHDPI_SCALING") : nullptr;
  if (value == nullptr) return true;
  const std::optional<long> number = Whole(value);
  return !number || *number != 0;
}

std::string RootResources(xcb_connection_t* connection, const xcb_screen_t& screen) {
  constexpr std::uint32_t kLongestResources = 1 << 20;  // in 32-bit units
  auto reply = OwnReply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, screen.root, XCB_ATOM_RESOURCE_MANAGER,
                                              XCB_ATOM_STRING, 0, kLongestResources),
                             nullptr));
  if (!reply) return {};
  const char* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
  return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::string OutputName(xcb_connection_t* connection, xcb_randr_output_t output) {
  auto info = OwnReply(xcb_randr_get_output_info_reply(
      connection, xcb_randr_get_output_info(connection, output, XCB_CURRENT_TIME), nullptr));
  if (!info || info->crtc == XCB_NONE) return {};
  const auto* name = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get()));
  return std::string(name,
                     static_cast<std::size_t>(xcb_randr_get_output_info_name_length(info.get())));
}

// The primary output's name; without one, Qt's first screen is the first output that shows.
std::string PrimaryOutputName(xcb_connection_t* connection, const xcb_screen_t& screen) {
  auto primary = OwnReply(xcb_randr_get_output_primary_reply(
      connection, xcb_randr_get_output_primary(connection, screen.root), nullptr));
  if (primary && primary->output != XCB_NONE) return OutputName(connection, primary->output);
  auto resources = OwnReply(xcb_randr_get_screen_resources_current_reply(
      connection, xcb_randr_get_screen_resources_current(connection, screen.root), nullptr));
  if (!resources) return {};
  const xcb_randr_output_t* outputs =
      xcb_randr_get_screen_resources_current_outputs(resources.get());
  const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
  for (int i = 0; i < count; ++i) {
    std::string name = OutputName(connection, outputs[i]);
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

double DisplayScale(const ScaleSources& sources) {
  double factor = 1;
  if (const std::optional<double> screen = ScreenFactor(sources)) {
    factor = *screen;
  } else if (DpiScalingEnabled(sources)) {
    factor = std::max(1.0, Rounded(Dpi(sources).value_or(kBaseDpi) / kBaseDpi, sources));
  }
  const double scale = factor * Variable(sources, "QT_SCALE_FACTOR").value_or(1);
  // Two huge factors multiply past a double's range; nothing sane lies out there.
  return std::isfinite(scale) ? scale : 1;
}

double ReadDisplayScale(xcb_connection_t* connection, const xcb_screen_t& firstScreen) {
  const std::string resources = RootResources(connection, firstScreen);
  const std::string screenName = PrimaryOutputName(connection, firstScreen);
  return DisplayScale({resources, screenName, [](const char* name) { return std::getenv(name); }});
}

}  // namespace kaleidra
