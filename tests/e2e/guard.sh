#!/usr/bin/env bash
# The single-copy guard between two of our own processes: with the settings dialog or the saver
# of another process in front, a new start ends at once, unless it is a relaunch (/G).
# Usage: guard.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
ends_at_once() {
  start_kaleidra "$@"
  expect_ends "$KPID" 5 "kaleidra $* beside another copy"
}

start_kaleidra /c
first=$KPID
settings=$(expect_window 設定)
wait_until 3 focus_is "$settings" || fail "the settings dialog is not in front"
sed -i 's/^KIDOU=.*/KIDOU=1/' "$INI"
ends_at_once /s
[ "$(ini_value KIDOU)" = 0 ] || fail "a start that the guard ended left KIDOU at 1"
ends_at_once /c
ends_at_once /s /g
has_no_window SCREEN ||
  fail "a saver opened beside the settings dialog"
kill -TERM "$first"
expect_ends "$first" 3 SIGTERM

start_kaleidra /s
saver=$KPID
expect_window SCREEN >/dev/null
ends_at_once /s
start_kaleidra /s /G
relaunch=$KPID
two_savers() { [ "$(windows_titled SCREEN | wc -l)" = 2 ]; }
wait_until 5 two_savers || fail "the relaunch opened no saver"
running "$relaunch" || fail "/s /G ended beside a saver"
kill -TERM "$saver" "$relaunch"
expect_ends "$saver" 3 SIGTERM
expect_ends "$relaunch" 3 SIGTERM
e2e_pass
