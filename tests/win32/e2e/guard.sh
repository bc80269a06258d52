#!/usr/bin/env bash
# The single-copy guard: beside another saver's SCREEN in front, /s ends at once; /s /G runs.
# Another program's window titled 設定 stops nothing. Two locked /s started at the same moment,
# before either has a window: exactly one runs, and its password ends it.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

decoy_out=$(mktemp)
trap 'e2e_cleanup; rm -f "$decoy_out"' EXIT

store_reset
"$WINE" "$TOOL" decoy "設定" 8 >"$decoy_out" 2>/dev/null &
decoy=$!
e2e_pids+=("$decoy")
wait_until 20 grep -q holding "$decoy_out" || fail "the decoy titled 設定 did not start"
start_scr /c
# The decoy is of another class: only our own dialog counts here.
wait_window "設定" 20 || fail "/c ended beside another program's window titled 設定"
tool close "設定" >/dev/null
wait_exit "$started" 10 || fail "the settings dialog did not close"
wait_exit "$decoy" 15
pass "another program's window titled 設定 is no copy of ours"

start_scr /s
first=$started
wait_window SCREEN 20 || fail "no window SCREEN"
# The guard looks at the window in front.
saver_in_front() { tool info SCREEN | grep -qx "front SCREEN"; }
wait_until 10 saver_in_front || fail "SCREEN is not in front"

start_scr /s
wait_exit "$started" 15 || fail "/s ran beside a saver in front"
pass "/s ends at once beside another saver"

screens() { [ "$(tool count SCREEN)" = "$1" ]; }
screens 1 || fail "$(tool count SCREEN) windows SCREEN beside the first saver, not 1"
start_scr /s /G
relaunch=$started
wait_until 20 screens 2 || fail "/s /G opened no second SCREEN"
running "$relaunch" || fail "/s /G did not run"
running "$first" || fail "the first saver ended"
pass "/s /G runs beside another saver"

tool close SCREEN >/dev/null
wait_exit "$first" 10 || fail "the first saver did not close"
wait_exit "$relaunch" 10 || fail "the second saver did not close"
pass "closing SCREEN closes both"

store_set PASW_SET 1
store_set PASW pw
start_scr /s
one=$started
start_scr /s
other=$started
either_ended() { not_running "$one" || not_running "$other"; }
wait_until 20 either_ended || fail "two /s started together both run"
running "$one" || running "$other" || fail "neither of two /s started together runs"
wait_window SCREEN 20 || fail "no window SCREEN of the two /s"
screens 1 || fail "$(tool count SCREEN) windows SCREEN of two /s started together"
pass "of two /s started together exactly one runs"
bring_up_unlock_dialog
xdotool type --delay 30 pw
xdotool key Return
wait_no_window SCREEN 20 || fail "the password did not end the saver left of the two"
pass "its password ends it"
