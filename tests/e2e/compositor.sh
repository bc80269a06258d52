#!/usr/bin/env bash
# Under a compositing manager, which holds the Composite overlay itself and gives it an empty
# input shape: a locked saver's unlock dialog still takes clicks, and once the password ends the
# run the desktop gets its clicks again.
# Usage: compositor.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

picom --backend xrender --no-fading-openclose >"$E2E_TMP/picom.log" 2>&1 &
E2E_PIDS+=("$!")
disown "$!"
# Its window for the compositing manager's selection says it is there.
wait_until 5 bash -c "xdotool search --classname '^picom\$' >/dev/null" || fail "picom did not start"
# A window that counts the clicks it gets.
xev -geometry 200x200+300+300 >"$E2E_TMP/xev.log" 2>&1 &
E2E_PIDS+=("$!")
disown "$!"
clicks() { grep -c ButtonPress "$E2E_TMP/xev.log" || true; }
clicked_once_more() {
  local before
  before=$(clicks)
  xdotool mousemove 400 400 click 1
  wait_until 2 bash -c "[ \$(grep -c ButtonPress '$E2E_TMP/xev.log') -gt $before ]"
}
wait_until 5 bash -c "grep -q MapNotify '$E2E_TMP/xev.log'" || fail "the counting window did not map"

# The check can fail: without a saver the window gets the click.
clicked_once_more || fail "the counting window gets no click with no saver running"

write_ini PASW_SET=1 PASW=abc
start_kaleidra /s
expect_window SCREEN >/dev/null
clicked_once_more && fail "a click reached the counting window through the locked saver"
wait_until 5 typing_shows_dialog || fail "no unlock dialog"
DIALOG=$(window_titled Kaleidra)
read -r x y _ < <(geometry_of "$DIALOG")
# キャンセル, right of OK.
xdotool mousemove $((x + 167)) $((y + 98)) click 1
wait_until 3 has_no_window Kaleidra || fail "a click on キャンセル did not close the unlock dialog"
wait_until 5 typing_shows_dialog || fail "no unlock dialog after キャンセル"
xdotool key BackSpace type --delay 20 abc
xdotool key Return
expect_ends "$KPID" 5 "the right password"
clicked_once_more || fail "the desktop gets no click once the run has ended"
e2e_pass
