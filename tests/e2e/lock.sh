#!/usr/bin/env bash
# The lock: a key brings up the unlock dialog, a wrong password gets the message and the dialog
# stays, the right one ends the run with nothing started. A locked saver ended by SIGTERM starts
# itself again with /S /G.
# Usage: lock.sh KALEIDRA [openbox]  (openbox: the same under a window manager)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
[ "${2:-}" = openbox ] && E2E_NAME=lock-openbox
e2e_begin "$1"
[ "${2:-}" = openbox ] && start_window_manager

focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# The first key of a run is swallowed; the second asks for the password.
ask_for_password() {
  xdotool key a
  sleep 0.3
  xdotool key b
  UNLOCK=$(expect_window Kaleidra)
  wait_until 3 focus_is "$UNLOCK" || fail "the unlock dialog has no keyboard focus"
}

# A grey window behind the saver, which shows whenever nothing covers it, wherever a window
# manager put it.
python3 "$(dirname "$0")/plain-window.py" 0 0 200 200 >"$E2E_TMP/grey" 2>>"$E2E_TMP/kaleidra.log" &
E2E_PIDS+=("$!")
disown "$!"
desktop_shows() {
  local x y _
  [ -s "$E2E_TMP/grey" ] && read -r x y _ < <(geometry_of "$(cat "$E2E_TMP/grey")" 2>/dev/null) &&
    import -window root "$E2E_TMP/after.png" 2>/dev/null &&
    [ "$(convert "$E2E_TMP/after.png" -crop "10x10+$((x + 50))+$((y + 50))" \
      -format '%[fx:maxima]' info:)" != 0 ]
}
wait_until 5 desktop_shows || fail "the grey window does not show"
write_ini PASW_SET=1 PASW=abc
start_kaleidra /s
expect_window SCREEN >/dev/null
ask_for_password
mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/$E2E_NAME-unlock-dialog.png"

xdotool type --delay 20 wrong
xdotool key Return
expect_window エラー >/dev/null
import -window root "$E2E_ARTIFACTS/$E2E_NAME-wrong-password.png"
xdotool key Return
wait_until 3 has_no_window エラー ||
  fail "the message box stayed"
running "$KPID" || fail "a wrong password ended the run"
has_window Kaleidra || fail "the unlock dialog closed after a wrong password"

wait_until 3 focus_is "$UNLOCK" || fail "the unlock dialog lost the keyboard after the message"

# The text box's context menu, closed with Escape, leaves the keys with the dialog.
read -r dialog_x dialog_y _ < <(geometry_of "$UNLOCK")
xdotool mousemove $((dialog_x + 100)) $((dialog_y + 60)) click 3
# A blank stretch of the menu, where the saver beneath shows black or its pattern.
menu_shows() {
  import -window root "$E2E_TMP/menu.png" 2>/dev/null &&
    [ "$(convert "$E2E_TMP/menu.png" -crop "6x6+$((dialog_x + 240))+$((dialog_y + 200))" \
      -format '%[fx:minima > 0.7]' info:)" = 1 ]
}
wait_until 3 menu_shows || fail "a right-click on the text box showed no menu"
xdotool key Escape
menu_gone() { ! menu_shows; }
wait_until 3 menu_gone || fail "Escape left the context menu open"
xdotool type --delay 20 abc
xdotool key Return
expect_ends "$KPID" 3 "the right password, typed after the context menu"
# The cover beneath the saver went with it.
wait_until 3 desktop_shows || fail "the screen stayed black after the right password"
# Watched for a second, in which a relaunch would have shown its window (as below it does).
if wait_until 1 has_window SCREEN; then fail "a saver came back after the right password"; fi
[ "$(ini_value KIDOU)" != 1 ] || fail "an approved end marked a relaunch"

# Closed from outside while locked: a new saver takes over, started as the same file even when
# its path holds blanks.
mkdir -p "$E2E_TMP/with blanks"
cp "$KALEIDRA" "$E2E_TMP/with blanks/kaleidra"
KALEIDRA="$E2E_TMP/with blanks/kaleidra"
start_kaleidra /s
old=$KPID
expect_window SCREEN >/dev/null
kill -TERM "$old"
expect_ends "$old" 3 SIGTERM
new_saver() {
  local id pid
  id=$(window_titled SCREEN) && [ -n "$id" ] && pid=$(xdotool getwindowpid "$id" 2>/dev/null) &&
    [ "$pid" != "$old" ] && NEW=$pid
}
wait_until 5 new_saver || fail "no saver after SIGTERM of a locked one"
E2E_PIDS+=("$NEW")
[ "$(tr '\0' '|' <"/proc/$NEW/cmdline")" = "$KALEIDRA|/S|/G|" ] ||
  fail "relaunched as: $(tr '\0' ' ' <"/proc/$NEW/cmdline")"
wait_until 3 bash -c "grep -qx KIDOU=0 '$INI'" || fail "the relaunched saver left KIDOU at 1"
# It asks for the password as before.
ask_for_password
kill -KILL "$NEW"
e2e_pass
