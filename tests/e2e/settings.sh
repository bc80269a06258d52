#!/usr/bin/env bash
# /c: clicks store the mode codes and the lock switch, "登録" stores a verifier and empties the
# box, cancelling the colour picker stores the colour it held (its buttons carry no pictures),
# the version dialog opens over the settings dialog's top-right corner, and "終了" closes both.
# Usage: settings.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# A colour text the program would not write: the cancelled picker stores it in its own form.
write_ini SENTAKU_COLORN=0255
start_kaleidra /c
form2=$(expect_window 設定)
[ "$(ini_value MODE)" = 51 ] || fail "opening stored MODE $(ini_value MODE), not 51"
mkdir -p "$E2E_ARTIFACTS"
import -window root "$E2E_ARTIFACTS/settings-dialog.png"

# Client positions in pixels at 15 twips to the pixel: the frame's controls sit 120 twips in.
expect_stored() { wait_until 3 bash -c "grep -qx '$1=$2' '$INI'" || fail "$1 is $(ini_value "$1"), not $2"; }
click_at "$form2" 296 112   # Option7 "６色乱数２"
expect_stored MODE 57
click_at "$form2" 296 88    # Option10 "６色乱数１"
expect_stored MODE 60
click_at "$form2" 14 160    # Check1 "ﾊﾟｽﾜｰﾄﾞによる保護"
expect_stored PASW_SET 1
click_at "$form2" 14 160
expect_stored PASW_SET 0
grep -q '^SYURUI=' "$INI" && fail "SYURUI stored without a click"

click_at "$form2" 130 64    # Command1 "色設定"
picker=$(expect_window "色を選択")
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Escape below must reach the picker itself: it opens with the keyboard.
wait_until 3 focus_is "$picker" || fail "the colour picker opened without the keyboard"
import -window root "$E2E_ARTIFACTS/settings-colour-picker.png"
# OK and キャンセル carry no pictures (a theme's green tick and red cross), where the picker's
# basic colours show both.
read -r cx cy cw ch < <(geometry_of "$picker")
convert "$E2E_ARTIFACTS/settings-colour-picker.png" -crop "${cw}x$ch+$cx+$cy" +repage \
  "$E2E_ARTIFACTS/look-none-colour-picker.png"
green_or_red() {
  convert "$E2E_ARTIFACTS/settings-colour-picker.png" -crop "$3x$4+$1+$2" +repage \
    -fx '(g - max(r, b) > 0.25) || (r - max(g, b) > 0.25)' -format '%[fx:int(mean*w*h+0.5)]' info:
}
(($(green_or_red "$cx" "$cy" "$cw" $((ch - 50))) > 100)) || fail "no basic colours seen in the picker"
(($(green_or_red $((cx + cw / 2)) $((cy + ch - 45)) $((cw / 2)) 45) == 0)) ||
  fail "the colour picker's buttons carry pictures"
xdotool key Escape
expect_stored SENTAKU_COLORN 255

click_at "$form2" 100 190   # Text2
xdotool type --delay 20 "ひみつ pass"
click_at "$form2" 240 188   # Command5 "登録"
wait_until 5 bash -c "grep -q '^PASW=\\\$pbkdf2-sha256\\\$i=600000\\\$' '$INI'" ||
  fail "登録 stored PASW=$(ini_value PASW)"
grep -q 'pass' "$INI" && fail "the password itself is in the store"

click_at "$form2" 240 148   # Command2 "バージョン"
version=$(expect_window "Kaleidraのﾊﾞｰｼﾞｮﾝ情報")
import -window root "$E2E_ARTIFACTS/settings-version-dialog.png"
expect_flush_top_right geometry_of "$form2" "$version" "without a window manager"

click_at "$form2" 340 188   # Command6 "終了"
expect_ends "$KPID" 3 "終了"
e2e_pass
