#!/usr/bin/env bash
# /c: the settings dialog stores what the user clicks, opens the version dialog at its top-right
# corner, and 終了 closes both.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

store_reset
read -r width height < <(screen_size)
start_scr /c
settings=$started
wait_window "設定" 20 || fail "no settings dialog"
read -r _ l t r b < <(tool info "設定" | grep '^rect')
centre_x=$(((width - (r - l)) / 2)) centre_y=$(((height - (b - t)) / 2))
((l - centre_x <= 1 && centre_x - l <= 1 && t - centre_y <= 1 && centre_y - t <= 1)) ||
  fail "設定 at $l,$t is not centred"
wait_store MODE 51 || fail "opening the dialog did not store MODE 51"
pass "設定 opens centred and stores MODE 51"
shot look

click "設定" "６色乱数２"
wait_store MODE 57 || fail "６色乱数２ did not store 57"
click "設定" "６色乱数１"
wait_store MODE 60 || fail "６色乱数１ did not store 60"
pass "the option buttons store their modes"

click "設定" "周期的な表示をしない"
wait_store SYURUI 1 || fail "checking 周期的な表示をしない did not store 1"
click "設定" "周期的な表示をしない"
wait_store SYURUI 0 || fail "clearing 周期的な表示をしない did not store 0"
click "設定" "ﾊﾟｽﾜｰﾄﾞによる保護"
wait_store PASW_SET 1 || fail "checking ﾊﾟｽﾜｰﾄﾞによる保護 did not store 1"
pass "the check boxes store 1 and 0"

# The system's colour picker, in the user's language; cancelling it stores the colour it held.
open_colour_picker
shot "colour-picker-${LANG:-C}"
xdotool key Escape
wait_store SENTAKU_COLORN 16711680 || fail "cancelling the colour picker stored no colour"
pass "色設定 opens the colour picker ($picker); a cancel stores the colour it held"

click "設定" "#Edit"
xdotool type --delay 30 "secret"
click "設定" "登録"
# shellcheck disable=SC2016  # a glob of the stored verifier, its dollars literal
wait_store PASW '$pbkdf2-sha256$i=600000$*$*' 20 || fail "登録 stored no verifier"
[[ $(store_get PASW) != *secret* ]] || fail "the password itself was stored"
pass "登録 stores a verifier"

click "設定" "バージョン"
version="Kaleidraのﾊﾞｰｼﾞｮﾝ情報"
wait_window "$version" 10 || fail "バージョン opened no version dialog"
read -r _ vl vt vr _ < <(tool info "$version" | grep '^rect')
((vr == r && vt == t)) || fail "the version dialog is at $vl,$vt-$vr, settings at $l,$t-$r"
tool info "$version" | grep -q "text Kaleidra　Ｖｅｒｓｉｏｎ　２．０３" || fail "no version text"
pass "バージョン opens the version dialog at the top-right corner"
shot look-version

click "設定" "終了"
wait_exit "$settings" 10 || fail "終了 did not end the process"
tool info "$version" >/dev/null && fail "the version dialog outlived the settings dialog"
pass "終了 closes both windows and the process ends"
