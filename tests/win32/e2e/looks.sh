#!/usr/bin/env bash
# Each dialog once, for a person to look at: the settings dialog, the colour picker, the version
# dialog, the unlock dialog and its wrong-password message, each cut out of the screen by its
# window rectangle. Where the Linux end-to-end scripts left the same dialog (LINUX_ARTIFACTS,
# without a window manager, as Wine draws its own frames here), the two go side by side into
# side-by-side-<dialog>.png, Linux on the left.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

# look TITLE NAME: the window titled so, cut out as look-windows-NAME.png, and set beside Linux's.
look() {
  local l t r b linux="${LINUX_ARTIFACTS:-}/look-none-$2.png"
  read -r _ l t r b < <(tool info "$1" | grep '^rect') || fail "no window '$1' to look at"
  sleep 0.5
  mkdir -p "$ARTIFACTS"
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$ARTIFACTS/look-windows-$2.png" ||
    fail "no picture of '$1'"
  [ -f "$linux" ] && convert "$linux" "$ARTIFACTS/look-windows-$2.png" -background black \
    -splice 0x0 +append "$ARTIFACTS/side-by-side-$2.png"
  return 0
}

store_reset
start_scr /c
settings=$started
wait_window "設定" 20 || fail "no settings dialog"
look "設定" settings
open_colour_picker
look "$picker" colour-picker
xdotool key Escape
wait_no_window "$picker" 10 || fail "Esc left the colour picker open"
click "設定" "バージョン"
wait_window "Kaleidraのﾊﾞｰｼﾞｮﾝ情報" 10 || fail "バージョン opened no version dialog"
look "Kaleidraのﾊﾞｰｼﾞｮﾝ情報" version
click "設定" "終了"
wait_exit "$settings" 10 || fail "終了 did not end the settings run"

store_set PASW_SET 1
start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
sleep 1
bring_up_unlock_dialog
look Kaleidra unlock
xdotool type --delay 30 wrong
xdotool key Return
wait_window エラー 10 || fail "a wrong password brought no message"
look エラー message
xdotool key Return
wait_no_window エラー 10 || fail "OK left the message open"
xdotool key Return
wait_exit "$saver" 10 || fail "the empty password did not end the run"
pass "each dialog is in look-windows-*.png$([ -n "${LINUX_ARTIFACTS:-}" ] && echo ", beside Linux's in side-by-side-*.png")"
