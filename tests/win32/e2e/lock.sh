#!/usr/bin/env bash
# The lock: a password registered in the settings dialog, the unlock dialog, a wrong and a right
# password, and the relaunch of a locked saver that is closed from outside.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

password=kaleido7

store_reset
start_scr /c
settings=$started
wait_window "設定" 20 || fail "no settings dialog"
click "設定" "#Edit"
xdotool type --delay 30 "$password"
click "設定" "登録"
# shellcheck disable=SC2016  # a glob of the stored verifier, its dollars literal
wait_store PASW '$pbkdf2-sha256$*' 20 || fail "登録 stored no verifier"
click "設定" "ﾊﾟｽﾜｰﾄﾞによる保護"
wait_store PASW_SET 1 || fail "the lock was not stored"
click "設定" "終了"
wait_exit "$settings" 10 || fail "終了 did not end the settings run"

# The dialog up with its text box empty.
unlock() {
  bring_up_unlock_dialog
  xdotool key --delay 30 BackSpace BackSpace BackSpace
}

start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
sleep 1
unlock
tool info Kaleidra | grep -qx "text パスワードを入力して下さい" || fail "the unlock dialog lacks its prompt"
pass "a key brings up the unlock dialog"

xdotool key Escape
sleep 1
tool info Kaleidra >/dev/null || fail "Esc closed the unlock dialog"
pass "Esc does nothing"

xdotool type --delay 30 wrong
xdotool key Return
wait_window "エラー" 10 || fail "a wrong password showed no error"
tool info "エラー" | grep -q "パスワードが違います" || fail "the error message lacks its text"
xdotool key Return
wait_no_window "エラー" 10 || fail "the error message did not close"
pass "a wrong password shows パスワードが違います titled エラー"

xdotool type --delay 30 "$password"
xdotool key Return
wait_exit "$saver" 20 || fail "the right password did not end the run"
sleep 2
tool info SCREEN >/dev/null && fail "a saver runs again after the right password"
[ "$(store_get KIDOU)" != 1 ] || fail "KIDOU is 1 after an unlocked end"
pass "the right password and Enter end the run and start nothing"

# The relaunch names the program file itself, so a path with blanks starts the same file.
blank_dir=$(mktemp -d)/"program files"
mkdir -p "$blank_dir"
cp "$SCR" "$blank_dir/Kaleidra.scr"
SCR=$blank_dir/Kaleidra.scr start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
sleep 1
seen=$(tool close SCREEN 8 | tr '\n' ' ')
wait_exit "$saver" 10 || fail "WM_CLOSE did not end the locked saver"
[[ $seen == *"KIDOU 1 KIDOU 0"* ]] || fail "KIDOU went: $seen"
wait_window SCREEN 20 || fail "no new saver after WM_CLOSE"
pgrep -f "program files.Kaleidra.scr /S /G" >/dev/null || fail "the new saver is not the same program file"
pass "WM_CLOSE starts the same file again with /S /G; KIDOU is 1 until it starts, then 0"

unlock
xdotool type --delay 30 "$password"
xdotool key Return
wait_no_window SCREEN 20 || fail "the relaunched saver did not unlock"
rm -rf "$(dirname "$blank_dir")"
pass "the relaunched saver asks for the password and ends with it"
