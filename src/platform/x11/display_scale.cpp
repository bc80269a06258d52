#include "platform/x11/display_scale.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A decimal number, as Qt's toDouble reads one: the whole text but blanks around it.
std::optional<double> Decimal(std::string_view text) {
  text = Trimmed(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> PositiveDecimal(std::string_view text) {
  const auto value = Decimal(text);
  return value && *value > 0 ? value : std::nullopt;
}

// A whole number as Qt reads its integer variables: C's prefixes (0x, 0) choose the base.
std::optional<long> Integer(std::string_view text) {
  const std::string whole(Trimmed(text));
  if (whole.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(whole.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

std::optional<double> XftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // The last line that sets it wins, as a later -merge overrides an earlier one. Qt takes the
    // nearest whole number, a half rounding up.
    if (line.starts_with(kName)) {
      const auto value = Decimal(line.substr(kName.size()));
      if (value && std::round(*value) > 0) dpi = std::round(*value);
    }
    if (end == std::string_view::npos) break;
    resources.remove_prefix(end + 1);
  }
  return dpi;
}

double PlatformDpi(std::string_view resources, const EnvironmentLookup& environment) {
  const char* fontDpi = environment("QT_FONT_DPI");
  const auto value = fontDpi != nullptr ? Integer(fontDpi) : std::nullopt;
  if (value && *value > 0) return static_cast<double>(*value);
  return XftDpi(resources).value_or(kStandardDpi);
}

bool HighDpiScalingEnabled(const EnvironmentLookup& environment) {
  const char* value = environment("QT_ENABLE_HIGHDPI_SCALING");
  // A value that is no number leaves the scaling on.
  const auto number = value != nullptr ? Integer(value) : std::nullopt;
  return !number || *number > 0;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Qt's rounding of the platform's factor; an unknown policy passes it through, as in Qt.
double Rounded(double factor, const char* policy) {
  const std::string_view name = policy != nullptr ? policy : "";
  if (SameLetters(name, "Round")) return std::round(factor);
  if (SameLetters(name, "Ceil")) return std::ceil(factor);
  if (SameLetters(name, "Floor")) return std::floor(factor);
  if (SameLetters(name, "RoundPreferFloor")) {
    return factor - std::floor(factor) < 0.75 ? std::floor(factor) : std::ceil(factor);
  }
  return factor;
}

// QT_SCREEN_SCALE_FACTORS: "factor" or "name=factor" entries between semicolons. Qt's first
// screen is the primary one; it takes the entry named as it is, or the first valid entry when that
// has no name, and a later match overrides an earlier one, as in Qt.
std::optional<double> PrimaryScreenFactor(std::string_view primaryScreen,
                                          const EnvironmentLookup& environment) {
  const char* value = environment("QT_SCREEN_SCALE_FACTORS");
  if (value == nullptr) return std::nullopt;
  std::optional<double> primary;
  int index = 0;  // of the valid entries, named or not
  std::string_view rest = value;
  while (true) {
    const std::size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    const std::size_t equals = entry.rfind('=');
    const bool named = equals != std::string_view::npos;
    if (const auto factor = PositiveDecimal(named ? entry.substr(equals + 1) : entry)) {
      const bool matches =
          named ? !primaryScreen.empty() && entry.substr(0, equals) == primaryScreen : index == 0;
      if (matches) primary = factor;
      ++index;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return primary;
}

double PrimaryFactor(const XDesktop& desktop, const EnvironmentLookup& environment) {
  if (const auto factor = PrimaryScreenFactor(desktop.primaryScreen, environment)) return *factor;
  if (!HighDpiScalingEnabled(environment)) return 1;
  const double factor = PlatformDpi(desktop.resources, environment) / kStandardDpi;
  // Qt draws nothing below its own pixels from the platform's dpi.
  return std::max(Rounded(factor, environment("QT_SCALE_FACTOR_ROUNDING_POLICY")), 1.0);
}

// The resources live on the first screen's root, whichever screen the display names.
std::optional<xcb_get_property_cookie_t> AskForResources(xcb_connection_t* c) {
  const xcb_screen_t* screen = ScreenNumbered(c, 0);
  if (screen == nullptr) return std::nullopt;
  constexpr std::uint32_t kLongest = 1 << 16;  // in 32-bit units
  return xcb_get_property(c, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0,
                          kLongest);
}

std::string Resources(xcb_connection_t* c, std::optional<xcb_get_property_cookie_t> asked) {
  if (!asked) return {};
  const auto reply = OwnReply(xcb_get_property_reply(c, *asked, nullptr));
  if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// Qt names its screens after RandR's monitors and lists the primary one first (else the first).
std::string PrimaryMonitorName(xcb_connection_t* c, int screenNumber) {
  const xcb_screen_t* screen = ScreenNumbered(c, screenNumber);
  // A request of a missing extension would close the connection, which others use after this.
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id);
  if (screen == nullptr || randr == nullptr || !randr->present) return {};
  // Sent together: a server below 1.5 refuses the second, and the version says to ignore it.
  const auto versionAsked = xcb_randr_query_version(c, 1, 5);
  const auto monitorsAsked = xcb_randr_get_monitors(c, screen->root, 1);
  const auto version = OwnReply(xcb_randr_query_version_reply(c, versionAsked, nullptr));
  xcb_generic_error_t* refused = nullptr;
  const auto monitors = OwnReply(xcb_randr_get_monitors_reply(c, monitorsAsked, &refused));
  std::free(refused);
  if (!version || (version->major_version == 1 && version->minor_version < 5) || !monitors) {
    return {};
  }
  std::optional<xcb_atom_t> name;
  for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
       xcb_randr_monitor_info_next(&it)) {
    if (!name || it.data->primary) name = it.data->name;
    if (it.data->primary) break;
  }
  if (!name) return {};
  const auto atom = OwnReply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, *name), nullptr));
  if (!atom) return {};
  return std::string(xcb_get_atom_name_name(atom.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(atom.get())));
}

}  // namespace

double DesktopDpi(const XDesktop& desktop, const EnvironmentLookup& environment) {
  const char* scaleFactor = environment("QT_SCALE_FACTOR");
  const double scale = PositiveDecimal(scaleFactor != nullptr ? scaleFactor : "").value_or(1);
  const double dpi = kStandardDpi * PrimaryFactor(desktop, environment) * scale;
  // Past these no window of the program would fit a screen, or it would shrink to nothing.
  constexpr double kLowest = kStandardDpi / 4;
  constexpr double kHighest = kStandardDpi * 10;
  return std::clamp(dpi, kLowest, kHighest);
}

XDesktop ReadXDesktop(xcb_connection_t* connection, int screenNumber) {
  if (connection == nullptr || xcb_connection_has_error(connection)) return {};
  // Everything asked before the first answer is awaited: three rounds of the server's, not five.
  xcb_prefetch_extension_data(connection, &xcb_randr_id);
  const auto resources = AskForResources(connection);
  std::string primaryScreen = PrimaryMonitorName(connection, screenNumber);
  return {Resources(connection, resources), std::move(primaryScreen)};
}

}  // namespace kaleidra
