#pragma once
// How a settings text is read where the program compares it with a number. The program itself
// only writes plain decimal; everything else comes from a store edited by hand, and each
// conversion below gives it a fixed answer instead of failing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace kaleidra {

// The number a settings text stands for: optional leading and trailing blanks (space, tab), an
// optional sign, decimal digits with an optional fraction and exponent ("51", " 51", "5.1e1",
// "-1", "99999999999999999999"). Anything else is no number: "", "abc", "ERROR", hex, full-width
// digits, a NUL or line break inside, and a value beyond the range of a double ("1e400",
// "1e-400"). Never throws; any length is fine.
std::optional<double> SettingNumber(std::string_view text);

// The text reads as a number equal to `number`; false when it is no number.
bool SettingEqualsNumber(std::string_view text, double number);

// MODE: missing gives mode 1; a number equal to 51 to 60 gives 1 to 10; anything else gives 0,
// no mode.
int ColourModeFromSetting(std::string_view modeText);

// A colour mode given as its number (kaleidra-render's and the hack's --mode): a whole number 1
// to 10 gives that mode, any other number 0, no mode; nothing when the text is no number.
std::optional<int> ColourModeFromNumberText(std::string_view text);

// SYURUI or PASW_SET as a check box: 1 only when the text reads as the number 1, else 0
// (missing included). A hand-edited "2" therefore shows a clear box.
int CheckBoxValueFromSetting(std::string_view text);

// PASW_SET: the lock is on only when the text reads as the number 1.
bool LockFromSetting(std::string_view paswSet);

// SENTAKU_COLORN: a number that, rounded half to even, lies in 0 to 0xFFFFFF gives that colour;
// anything else, missing included, gives blue.
Colour ChosenColourFromSetting(std::string_view text);

// SYURUI: the time-linked seed picker for a text reading as -1 and for a text that is no number
// at all (its comparison with -1 fails and the picker's next recipe is the time-linked one);
// the random one for every other number and for a missing key, which stands for 1.
bool SeedStyleIsTimeLinked(std::string_view syurui);

// A number as the program stores it: plain decimal, minus sign where needed.
std::string SettingText(long long number);

}  // namespace kaleidra
