#!/usr/bin/env bash
# /p <hwnd>: a host window of our own; the preview becomes its child, sized to it, follows it when
# it shrinks, and the run ends when the host window is destroyed. Wine shows no pixels of another process's child, so
# the window tree and the lifetime are what is checked.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

store_reset
report=$(tool preview "$(timeout 30 "$WINE" winepath -w "$SCR" 2>/dev/null | tr -d '\r')")
status=$?
printf '     %s\n' "${report//$'\n'/$'\n'     }"
[ "$status" = 0 ] || fail "the preview run misbehaved"
pass "the preview lives inside its host and ends with it"
