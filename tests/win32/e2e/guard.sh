#!/usr/bin/env bash
# The single-copy guard: beside another saver's SCREEN in front, /s ends at once; /s /G runs.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

store_reset
start_scr /s
first=$started
wait_window SCREEN 20 || fail "no window SCREEN"
sleep 1

start_scr /s
wait_exit "$started" 15 || fail "/s ran beside a saver in front"
pass "/s ends at once beside another saver"

start_scr /s /G
relaunch=$started
sleep 4
kill -0 "$relaunch" 2>/dev/null || fail "/s /G did not run"
kill -0 "$first" 2>/dev/null || fail "the first saver ended"
pass "/s /G runs beside another saver"

tool close SCREEN >/dev/null
wait_exit "$first" 10 || fail "the first saver did not close"
wait_exit "$relaunch" 10 || fail "the second saver did not close"
