#!/usr/bin/env bash
# Every X screen of the display is covered: on a display with a second screen, a locked saver
# blacks out that screen too, stays above a window mapped there later, and gives it back once the
# password ends the run.
# Usage: screens.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
E2E_MORE_SCREENS="-screen 1 800x600x24"
e2e_begin "$1"
SECOND="$DISPLAY.1"
SHOT="$E2E_TMP/second.png"

second_black() {
  import -display "$SECOND" -window root "$SHOT" 2>/dev/null &&
    [ "$(convert "$SHOT" -format '%[fx:maxima]' info:)" = 0 ]
}
second_shows() { import -display "$SECOND" -window root "$SHOT" 2>/dev/null && ! second_black; }
logos() { [ "$(DISPLAY=$SECOND xdotool search --onlyvisible --class xlogo 2>/dev/null | wc -l)" = "$1" ]; }
xlogo -display "$SECOND" -geometry 300x300+50+50 &
E2E_PIDS+=("$!")
disown -a
# The check can fail: the logo shows on the second screen.
wait_until 5 second_shows || fail "nothing shows on the second screen"

write_ini PASW_SET=1 PASW=abc
start_kaleidra /s
expect_window SCREEN >/dev/null
wait_until 5 second_black || fail "the second screen is not covered"
xlogo -display "$SECOND" -geometry 300x300+400+200 &
E2E_PIDS+=("$!")
disown -a
wait_until 5 logos 2 || fail "no second logo"
wait_until 3 second_black || fail "a window mapped on the second screen stays above the saver"

xdotool key a
wait_until 5 typing_shows_dialog || fail "no unlock dialog"
xdotool type --delay 20 abc
xdotool key Return
expect_ends "$KPID" 5 "the right password"
wait_until 5 second_shows || fail "the second screen stayed black after the run"
e2e_pass
