#include "platform/x11/display_scale.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/x11/xcb_replies.h"

namespace kaleidra {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The whole text must be the number, as Qt reads these values.
template <typename Number>
std::optional<Number> Positive(std::string_view text) {
  text = Trimmed(text);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

std::optional<double> XftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  std::optional<double> dpi;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // The last line that sets it wins, as a later -merge overrides an earlier one.
    if (line.starts_with(kName)) {
      if (const auto value = Positive<int>(line.substr(kName.size()))) dpi = *value;
    }
    if (end == std::string_view::npos) break;
    resources.remove_prefix(end + 1);
  }
  return dpi;
}

std::optional<double> Variable(const EnvironmentLookup& environment, const char* name) {
  const char* value = environment(name);
  return value != nullptr ? Positive<double>(value) : std::nullopt;
}

bool HighDpiScalingEnabled(const EnvironmentLookup& environment) {
  const char* value = environment("QT_ENABLE_HIGHDPI_SCALING");
  if (value == nullptr) return true;
  int number = 0;
  const std::string_view text = Trimmed(value);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // A value that is no number leaves the scaling on.
  if (error != std::errc() || end != text.data() + text.size()) return true;
  return number > 0;
}

// The factor for the first screen, which Qt lists first as the primary one. Entries named after
// an output ("DP-1=2") are not matched: the name would take a RandR query before Qt starts.
std::optional<double> PrimaryScreenFactor(const EnvironmentLookup& environment) {
  const char* value = environment("QT_SCREEN_SCALE_FACTORS");
  if (value == nullptr) return std::nullopt;
  const std::string_view list = value;
  const std::string_view first = list.substr(0, list.find_first_of(";,"));
  if (first.find('=') != std::string_view::npos) return std::nullopt;
  return Positive<double>(first);
}

}  // namespace

double DesktopDpi(std::string_view resources, const EnvironmentLookup& environment) {
  double dpi =
      Variable(environment, "QT_FONT_DPI").value_or(XftDpi(resources).value_or(kStandardDpi));
  if (HighDpiScalingEnabled(environment)) {
    if (const auto factor = PrimaryScreenFactor(environment)) dpi = kStandardDpi * *factor;
  }
  dpi *= Variable(environment, "QT_SCALE_FACTOR").value_or(1);
  // Past these no window of the program would fit a screen, or it would shrink to nothing.
  constexpr double kLowest = kStandardDpi / 4;
  constexpr double kHighest = kStandardDpi * 10;
  return std::clamp(dpi, kLowest, kHighest);
}

std::string ReadXResources() {
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  std::string text;
  // The resources live on the first screen's root, whichever screen the display names.
  if (const xcb_screen_t* screen = xcb_connection_has_error(c) ? nullptr : ScreenNumbered(c, 0)) {
    constexpr std::uint32_t kLongest = 1 << 16;  // in 32-bit units
    const auto reply = OwnReply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                                                XCB_ATOM_STRING, 0, kLongest),
                               nullptr));
    if (reply && reply->type == XCB_ATOM_STRING && reply->format == 8) {
      text.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                  static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }
  }
  xcb_disconnect(c);
  return text;
}

}  // namespace kaleidra
