#pragma once
// The desktop's dpi as Qt 6 takes it from what the user set, so that every run of the program (the
// saver, the dialogs, the hack) scales by the same factor without Qt's help: the X resource
// Xft.dpi (or QT_FONT_DPI) for the screen, a factor for the primary screen from
// QT_SCREEN_SCALE_FACTORS in its place while QT_ENABLE_HIGHDPI_SCALING allows it, times
// QT_SCALE_FACTOR. Qt's rounding policy only moves the scale between its device pixel ratio and
// its logical dpi, so it does not change the dpi found here. 96 when nothing is set.

#include <functional>
#include <string>
#include <string_view>

namespace kaleidra {

inline constexpr double kStandardDpi = 96;

// A variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// resources: the text of the root window's RESOURCE_MANAGER property ("name:\tvalue" lines).
// Values that are not numbers, or not above 0, count as not set; the result is kept between a
// quarter and ten times 96.
double DesktopDpi(std::string_view resources, const EnvironmentLookup& environment);

// The RESOURCE_MANAGER text of the display's first screen; "" without a server.
std::string ReadXResources();

}  // namespace kaleidra
