// The desktop's dpi from what the user set. Each expected value is 96 times the device pixel ratio
// Qt 6 gives the primary screen of such a desktop, read off a Qt program on Xvfb (its screen
// named "screen", as Xvfb names its one monitor); e2e/hack_scale.sh compares the two live.

#include "platform/x11/display_scale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kaleidra {
namespace {

// Checks DesktopDpi against tables of made-up desktops, where a row holds the X resource text, the
// environment variables and the dpi that must come out. ExpectDpis turns a row's map into the
// lookup function that DesktopDpi takes, so a row needs no change to the process's own
// environment. The tables go from the font dpi through the rounding policy and the scale variables
// to the per-screen factors, and a last test takes the screen's name away.
struct ScaleCase {
  const char* desktop;
  const char* resources;
  std::map<std::string, std::string> environment;
  double dpi;
};

// Takes a pointer range so that tables of different lengths can share it; a row that fails is
// reported under its first text and the loop goes on.
void ExpectDpis(const ScaleCase* begin, const ScaleCase* end) {
  for (const ScaleCase* c = begin; c != end; ++c) {
    // A variable absent from the map gives null, as getenv does, while one set to an empty text
    // gives a pointer to that text, so a row can tell unset from empty. The pointer stays good
    // because the row outlives the call.
    const auto lookup = [c](const char* name) -> const char* {
      const auto it = c->environment.find(name);
      return it != c->environment.end() ? it->second.c_str() : nullptr;
    };
    // The screen is named "screen" in every row, which is what entries such as "screen=2" have to
    // match.
    EXPECT_DOUBLE_EQ(DesktopDpi(XDesktop{c->resources, "screen"}, lookup), c->dpi) << c->desktop;
  }
}

TEST(DesktopDpi, FollowsXftDpiAndQtsFontDpi) {
  // The font dpi is rounded to a whole number, halves upwards: 142.5 must give 143, where rounding
  // to even would give 142. A value that is no number or rounds to 0 counts as unset, and an
  // unreadable QT_FONT_DPI falls back to Xft.dpi, here 120.
  const ScaleCase cases[] = {
      {"nothing set", "", {}, 96},
      {"Xft.dpi 144", "Xcursor.size:\t24\nXft.dpi:\t144\n", {}, 144},
      {"Xft.dpi 192, no final newline", "Xft.dpi:\t192", {}, 192},
      {"the last Xft.dpi wins", "Xft.dpi:\t144\nXft.dpi:\t192\n", {}, 192},
      {"Xft.dpi 144.5 rounds up", "Xft.dpi:\t144.5\n", {}, 145},
      {"Xft.dpi 142.5 rounds up, not to even", "Xft.dpi:\t142.5\n", {}, 143},
      {"Xft.dpi 144.4 rounds down", "Xft.dpi:\t144.4\n", {}, 144},
      {"Xft.dpi with an exponent", "Xft.dpi:\t1.445e2\n", {}, 145},
      {"Xft.dpi not a number", "Xft.dpi:\tlarge\n", {}, 96},
      {"Xft.dpi rounding to 0", "Xft.dpi:\t0.4\n", {}, 96},
      {"another resource that ends in dpi", "Xft.dpis:\t192\nfoo.Xft.dpi:\t192\n", {}, 96},
      {"QT_FONT_DPI before Xft.dpi", "Xft.dpi:\t144\n", {{"QT_FONT_DPI", "192"}}, 192},
      {"QT_FONT_DPI in hexadecimal", "", {{"QT_FONT_DPI", "0x90"}}, 144},
      {"QT_FONT_DPI not a whole number", "Xft.dpi:\t120\n", {{"QT_FONT_DPI", "144.5"}}, 120},
  };
  ExpectDpis(std::begin(cases), std::end(cases));
}

// Qt never draws below its own pixels from the dpi, rounds that factor as the user asks, and
// leaves QT_SCALE_FACTOR and the screen factors as they are.
TEST(DesktopDpi, RoundsThePlatformsFactorAsQtDoes) {
  // The policy works on dpi / 96: 120 is 1.25, which Round takes to 1 (96) and Ceil to 2 (192).
  // RoundPreferFloor takes 168, or 1.75, up to 2 but 160, or 1.67, down to 1. The lower limit of 1
  // applies before QT_SCALE_FACTOR multiplies: 72 with a factor of 2 gives 192, not 144.
  const ScaleCase cases[] = {
      {"Xft.dpi below 96", "Xft.dpi:\t72\n", {}, 96},
      {"Xft.dpi below 96, QT_SCALE_FACTOR 2", "Xft.dpi:\t72\n", {{"QT_SCALE_FACTOR", "2"}}, 192},
      {"QT_SCALE_FACTOR 0.5", "", {{"QT_SCALE_FACTOR", "0.5"}}, 48},
      {"a screen factor 0.5", "", {{"QT_SCREEN_SCALE_FACTORS", "0.5"}}, 48},
      {"Round", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, 192},
      {"Round at 1.25", "Xft.dpi:\t120\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, 96},
      {"Round at 2.25", "Xft.dpi:\t216\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}}, 192},
      {"Ceil", "Xft.dpi:\t120\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Ceil"}}, 192},
      {"Floor", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor"}}, 96},
      {"Floor, never below 1",
       "Xft.dpi:\t72\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Floor"}},
       96},
      {"RoundPreferFloor at 1.75",
       "Xft.dpi:\t168\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "RoundPreferFloor"}},
       192},
      {"RoundPreferFloor at 1.67",
       "Xft.dpi:\t160\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "RoundPreferFloor"}},
       96},
      {"PassThrough", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough"}}, 144},
      {"a policy in any case",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "rOUND"}},
       192},
      {"an unknown policy passes through",
       "Xft.dpi:\t144\n",
       {{"QT_SCALE_FACTOR_ROUNDING_POLICY", "Nearest"}},
       144},
      {"the policy rounds QT_FONT_DPI's factor",
       "",
       {{"QT_FONT_DPI", "144"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}},
       192},
      {"the policy leaves QT_SCALE_FACTOR",
       "",
       {{"QT_SCALE_FACTOR", "1.5"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}},
       144},
      {"the policy leaves a screen factor",
       "Xft.dpi:\t144\n",
       {{"QT_SCREEN_SCALE_FACTORS", "1.5"}, {"QT_SCALE_FACTOR_ROUNDING_POLICY", "Round"}},
       144},
  };
  ExpectDpis(std::begin(cases), std::end(cases));
}

TEST(DesktopDpi, FollowsQtsScaleVariables) {
  // Factors multiply: 1.5 from Xft.dpi times 1.5 is 2.25, or 216 dpi. Extreme factors are held
  // between 0.25 and 10, hence 24 and 960, while a negative one is ignored. Switching scaling off
  // drops only the factor from the font dpi, so 144 with QT_SCALE_FACTOR 2 gives 192, not 288.
  const ScaleCase cases[] = {
      {"QT_SCALE_FACTOR 1.5", "", {{"QT_SCALE_FACTOR", "1.5"}}, 144},
      {"QT_SCALE_FACTOR times Xft.dpi", "Xft.dpi:\t144\n", {{"QT_SCALE_FACTOR", "1.5"}}, 216},
      {"QT_SCALE_FACTOR with blanks", "", {{"QT_SCALE_FACTOR", " 1.5 "}}, 144},
      {"QT_SCALE_FACTOR not a number", "", {{"QT_SCALE_FACTOR", "1.5x"}}, 96},
      {"QT_SCALE_FACTOR below 0", "", {{"QT_SCALE_FACTOR", "-2"}}, 96},
      {"QT_SCALE_FACTOR beyond any screen", "", {{"QT_SCALE_FACTOR", "1e300"}}, 960},
      {"QT_SCALE_FACTOR next to nothing", "", {{"QT_SCALE_FACTOR", "1e-300"}}, 24},
      {"scaling off", "Xft.dpi:\t144\n", {{"QT_ENABLE_HIGHDPI_SCALING", "0"}}, 96},
      {"scaling off by a negative number",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "-1"}},
       96},
      {"scaling off in hexadecimal", "Xft.dpi:\t144\n", {{"QT_ENABLE_HIGHDPI_SCALING", "0x0"}}, 96},
      {"scaling switch not a number leaves it on",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "abc"}},
       144},
      {"scaling switch empty leaves it on",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", ""}},
       144},
      {"scaling off keeps QT_SCALE_FACTOR",
       "Xft.dpi:\t144\n",
       {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCALE_FACTOR", "2"}},
       192},
      {"scaling off keeps the screen factors",
       "",
       {{"QT_ENABLE_HIGHDPI_SCALING", "0"}, {"QT_SCREEN_SCALE_FACTORS", "2"}},
       192},
  };
  ExpectDpis(std::begin(cases), std::end(cases));
}

TEST(DesktopDpi, TakesThePrimaryScreensFactorByNameOrPlace) {
  // A screen factor replaces the one from Xft.dpi, so 3 gives 288, not 432. In "3;screen=2" the
  // first place offers 3, then the matching name overrides it with 2. In "other=3;2" the named
  // entry uses up the first place, so 2 belongs to a second screen, but the unreadable entry in
  // "x;2" is dropped and 2 moves up.
  const ScaleCase cases[] = {
      {"a screen factor replaces Xft.dpi",
       "Xft.dpi:\t144\n",
       {{"QT_SCREEN_SCALE_FACTORS", "3"}},
       288},
      {"the first factor is the primary's", "", {{"QT_SCREEN_SCALE_FACTORS", "2;3"}}, 192},
      {"a factor for the primary's name", "", {{"QT_SCREEN_SCALE_FACTORS", "screen=2"}}, 192},
      {"the name after a first factor", "", {{"QT_SCREEN_SCALE_FACTORS", "3;screen=2"}}, 192},
      {"the later of two names", "", {{"QT_SCREEN_SCALE_FACTORS", "screen=2;screen=3"}}, 288},
      {"another screen's name", "", {{"QT_SCREEN_SCALE_FACTORS", "DP-1=2"}}, 96},
      {"a name takes the first place", "", {{"QT_SCREEN_SCALE_FACTORS", "other=3;2"}}, 96},
      {"a bad entry takes no place", "", {{"QT_SCREEN_SCALE_FACTORS", "x;2"}}, 192},
      {"a bad named entry takes no place", "", {{"QT_SCREEN_SCALE_FACTORS", "screen=abc;2"}}, 192},
      {"names are told by case", "", {{"QT_SCREEN_SCALE_FACTORS", "SCREEN=2"}}, 96},
      {"a place is no name", "", {{"QT_SCREEN_SCALE_FACTORS", "0=2"}}, 96},
      {"a comma separates nothing", "", {{"QT_SCREEN_SCALE_FACTORS", "2,3"}}, 96},
      {"blanks around a factor", "", {{"QT_SCREEN_SCALE_FACTORS", " 2;"}}, 192},
      {"a factor below 0", "", {{"QT_SCREEN_SCALE_FACTORS", "-1"}}, 96},
  };
  ExpectDpis(std::begin(cases), std::end(cases));
}

// Without RandR's monitors the primary screen has no name: only places count.
TEST(DesktopDpi, WithoutAScreenNameOnlyThePlaceCounts) {
  // An entry with nothing before its "=" must not match the nameless screen, which would give 288,
  // yet it still holds the first place, so the 2 after it does not give 192 either.
  const auto lookup = [](const char* name) -> const char* {
    return std::string_view(name) == "QT_SCREEN_SCALE_FACTORS" ? "=3;2" : nullptr;
  };
  EXPECT_DOUBLE_EQ(DesktopDpi(XDesktop{"", ""}, lookup), 96);
}

}  // namespace
}  // namespace kaleidra
