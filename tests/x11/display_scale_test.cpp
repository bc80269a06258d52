// The desktop's dpi from what the user set. Each expected value is what Qt 6 itself draws at on
// such a desktop: its device pixel ratio times its logical dpi, read off a Qt program on Xvfb.

#include "platform/x11/display_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kaleidra {
namespace {

struct ScaleCase {
  const char* desktop;
  const char* resources;
  std::map<std::string, std::string> environment;
  double dpi;
};

TEST(DesktopDpi, FollowsXftDpiAndQtsScaleVariablesAsQtDoes) {
  const ScaleCase cases[] = {
      {"nothing set", "", {}, 96},
      {"Xft.dpi 144", "Xcursor.size:\t24\nXft.dpi:\t144\n", {}, 144},
      {"Xft.dpi 192, no final newline", "Xft.dpi:\t192", {}, 192},
      {"Xft.dpi not a whole number", "Xft.dpi:\t144.5\n", {}, 96},
      {"Xft.dpi not a number", "Xft.dpi:\tlarge\n", {}, 96},
      {"another resource that ends in dpi", "Xft.dpis:\t192\nfoo.Xft.dpi:\t192\n", {}, 96},
      {"QT_SCALE_FACTOR 1.5", "", {{"QT_SCALE_FACTOR", "1.5"}}, 144},
      {"QT_SCALE_FACTOR times Xft.dpi", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR", "1.5"}}, 216},
      {"QT_SCALE_FACTOR not a number", "", {{"QT_SCALE_FACTOR", "abc"}}, 96},
      {"QT_SCALE_FACTOR below 0", "", {{"QT_SCALE_FACTOR", "-2"}}, 96},
      {"QT_SCALE_FACTOR beyond any screen", "", {{"QT_SCALE_FACTOR", "1e300"}}, 960},
      {"QT_SCALE_FACTOR next to nothing", "", {{"QT_SCALE_FACTOR", "1e-300"}}, 24},
      {"a screen factor replaces Xft.dpi",
       "Xft.dpi:\t144\n",
       {{"QT_SCREEN_SCALE_FACTORS", "3"}},
       288},
      {"the first screen's factor is the primary's", "", {{"QT_SCREEN_SCALE_FACTORS", "2;3"}}, 192},
      {"a factor named after an output", "", {{"QT_SCREEN_SCALE_FACTORS", "DP-1=2"}}, 96},
      {"scaling off: screen factors count for nothing",
       "",
       {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCREEN_SCALE_FACTORS", "2"}},
       96},
      {"scaling off: Xft.dpi still sizes the fonts",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "0"}},
       144},
      {"scaling switch not a number leaves it on",
       "",
       {{"QT_ENABLE_HIGHDPI_SCALING", "abc"}, {"QT_SCREEN_SCALE_FACTORS", "2"}},
       192},
      {"QT_FONT_DPI before Xft.dpi", "Xft.dpi:\t144\n", {{"QT_FONT_DPI", "192"}}, 192},
      {"a rounding policy splits the scale differently, not more",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}},
       144},
  };
  for (const ScaleCase& c : cases) {
    const auto lookup = [&c](const char* name) -> const char* {
      const auto it = c.environment.find(name);
      return it != c.environment.end() ? it->second.c_str() : nullptr;
    };
    EXPECT_DOUBLE_EQ(DesktopDpi(c.resources, lookup), c.dpi) << c.desktop;
  }
}

}  // namespace
}  // namespace kaleidra
