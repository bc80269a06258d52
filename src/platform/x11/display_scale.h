#pragma once
// The desktop's dpi: 96 times the device pixel ratio Qt 6 gives the primary screen, found without
// Qt's help from what the user set, so that every run of the program (the saver and the dialogs,
// whose Qt scaling is off, and the hack, which has no Qt) scales by the same factor:
// - the platform's dpi: QT_FONT_DPI (a whole number), else Xft.dpi (rounded to a whole number),
//   else 96;
// - the primary screen's factor: its entry in QT_SCREEN_SCALE_FACTORS (by its name, else the
//   first), taken as it is; else, unless QT_ENABLE_HIGHDPI_SCALING turns scaling off, the
//   platform's dpi ÷ 96 rounded by QT_SCALE_FACTOR_ROUNDING_POLICY and never below 1;
// - times QT_SCALE_FACTOR.

#include <functional>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace kaleidra {

inline constexpr double kStandardDpi = 96;

// A variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// What the X server says of the desktop's scale.
struct XDesktop {
  // The text of the root window's RESOURCE_MANAGER property ("name:\tvalue" lines).
  std::string resources;
  // The primary monitor's RandR name, which Qt gives the primary screen; "" without monitors.
  std::string primaryScreen;
};

// Values that are not numbers, or not above 0, count as not set; the result is kept between a
// quarter and ten times 96.
double DesktopDpi(const XDesktop& desktop, const EnvironmentLookup& environment);

// The display's resources and the primary monitor of the connection's screen, read on a
// connection the caller keeps, so that no start pays for a connection of its own; empty when it
// is null or broken.
XDesktop ReadXDesktop(xcb_connection_t* connection, int screenNumber);

}  // namespace kaleidra
