#pragma once
// The desktop's display scale as Qt 6 derives its device pixel ratio on X11, so that the hack,
// which runs without Qt, sizes its picture as the Qt windows of the same desktop do: Xft.dpi from
// the X resources, QT_FONT_DPI over it, QT_ENABLE_HIGHDPI_SCALING, the rounding policy
// QT_SCALE_FACTOR_ROUNDING_POLICY, QT_SCREEN_SCALE_FACTORS and QT_SCALE_FACTOR.

#include <functional>
#include <string>
#include <string_view>

struct xcb_connection_t;
struct xcb_screen_t;

namespace kaleidra {

// An environment variable's value, or null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

struct ScaleSources {
  std::string_view resources;  // RESOURCE_MANAGER of the first screen's root window
  std::string_view
      screenName;  // the primary monitor's output name, as QT_SCREEN_SCALE_FACTORS names it
  EnvironmentLookup environment;
};

// Device pixels per 96-dpi pixel: 1 when nothing is set. A value Qt itself would take as zero,
// negative or not finite (a hand-made QT_SCALE_FACTOR=0) counts as unset instead.
double DisplayScale(const ScaleSources& sources);

// The same from the server: the resources and the primary output's name read over `connection`,
// the environment of the process.
double ReadDisplayScale(xcb_connection_t* connection, const xcb_screen_t& firstScreen);

}  // namespace kaleidra
