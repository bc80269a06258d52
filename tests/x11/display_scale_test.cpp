// The desktop's scale as Qt 6 reads it, from the same resources and variables. The values come
// from Qt 6.4 itself on Xvfb (tests/e2e/display_scale.sh checks the agreement on a live server).

#include "platform/x11/display_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kaleidra {
namespace {

struct ScaleCase {
  const char* what;
  std::string resources;
  std::map<std::string, std::string> environment;
  double scale;
};

TEST(DisplayScale, FollowsXftDpiAndQtsVariablesAsQtDoes) {
  const ScaleCase cases[] = {
      {"nothing set", "", {}, 1},
      {"96 dpi", "Xft.dpi:\t96\n", {}, 1},
      {"144 dpi", "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", {}, 1.5},
      {"192 dpi without a last line break", "Xft.dpi:\t192", {}, 2},
      {"the last Xft.dpi counts", "Xft.dpi:\t144\nXft.dpi:\t192\n", {}, 2},
      {"a fraction rounds half away from zero", "Xft.dpi:\t144.5\n", {}, 145.0 / 96},
      {"an exponent", "Xft.dpi:\t1e2\n", {}, 100.0 / 96},
      {"below 96 dpi the factor stays 1", "Xft.dpi:\t48\n", {}, 1},
      {"spaces are another resource", "Xft.dpi:  192\n", {}, 1},
      {"a pattern is another resource", "*Xft.dpi:\t192\n", {}, 1},
      {"no number", "Xft.dpi:\t96abc\n", {}, 1},
      {"hex is no number", "Xft.dpi:\t0x90\n", {}, 1},
      {"zero", "Xft.dpi:\t0\n", {}, 1},
      {"too large for a double", "Xft.dpi:\t1e400\n", {}, 1},
      {"QT_SCALE_FACTOR", "", {{"QT_SCALE_FACTOR", "1.5"}}, 1.5},
      {"QT_SCALE_FACTOR times the dpi", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR", "2"}}, 3},
      {"QT_SCALE_FACTOR with blanks", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR", " 1.5 "}}, 2.25},
      {"QT_SCALE_FACTOR no number", "", {{"QT_SCALE_FACTOR", "2x"}}, 1},
      {"QT_SCALE_FACTOR zero counts as unset", "", {{"QT_SCALE_FACTOR", "0"}}, 1},
      {"QT_SCALE_FACTOR negative", "", {{"QT_SCALE_FACTOR", "-1"}}, 1},
      {"QT_SCALE_FACTOR nan", "", {{"QT_SCALE_FACTOR", "nan"}}, 1},
      {"a product past a double's range",
       "",
       {{"QT_SCREEN_SCALE_FACTORS", "1e300"}, {"QT_SCALE_FACTOR", "1e300"}},
       1},
      {"scaling off", "Xft.dpi:\t144\n", {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}, 1},
      {"scaling off in hex", "Xft.dpi:\t144\n", {{"QT_ENABLE_HIGHDPI_SCALING", "0x0"}}, 1},
      {"scaling on with any other text",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "no"}},
       1.5},
      {"scaling off keeps QT_SCALE_FACTOR",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "2"}},
       2},
      {"QT_FONT_DPI over Xft.dpi", "Xft.dpi:\t144\n", {{"QT_FONT_DPI", "192"}}, 2},
      {"QT_FONT_DPI must be whole", "Xft.dpi:\t144\n", {{"QT_FONT_DPI", "192.7"}}, 1.5},
      {"Round", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, 2},
      {"round, any case", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "round"}}, 2},
      {"Ceil", "Xft.dpi:\t97\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Ceil"}}, 2},
      {"Floor", "Xft.dpi:\t180\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor"}}, 1},
      {"RoundPreferFloor at .5",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "RoundPreferFloor"}},
       1},
      {"RoundPreferFloor at .75",
       "Xft.dpi:\t168\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "RoundPreferFloor"}},
       2},
      {"an unknown policy passes through",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Bogus"}},
       1.5},
      {"the rounding leaves QT_SCALE_FACTOR alone",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}, {"QT_SCALE_FACTOR", "1.5"}},
       3},
      {"a screen factor replaces the dpi",
       "Xft.dpi:\t144\n",
       {{"QT_SCREEN_SCALE_FACTORS", "3"}},
       3},
      {"the first screen's", "", {{"QT_SCREEN_SCALE_FACTORS", ";3;4"}}, 3},
      {"by name", "", {{"QT_SCREEN_SCALE_FACTORS", "1.25;screen=2"}}, 2},
      {"another name", "Xft.dpi:\t144\n", {{"QT_SCREEN_SCALE_FACTORS", "other=2.5"}}, 1.5},
      {"names are exact", "", {{"QT_SCREEN_SCALE_FACTORS", "SCREEN=2"}}, 1},
      {"below 1 is allowed", "", {{"QT_SCREEN_SCALE_FACTORS", "0.5"}}, 0.5},
      {"no factor", "Xft.dpi:\t144\n", {{"QT_SCREEN_SCALE_FACTORS", "3x"}}, 1.5},
      {"not rounded",
       "",
       {{"QT_SCREEN_SCALE_FACTORS", "1.5"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}},
       1.5},
      {"even with scaling off",
       "",
       {{"QT_SCREEN_SCALE_FACTORS", "3"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}},
       3},
  };
  for (const ScaleCase& c : cases) {
    const auto lookup = [&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_DOUBLE_EQ(DisplayScale({c.resources, "screen", lookup}), c.scale) << c.what;
  }
}

}  // namespace
}  // namespace kaleidra
