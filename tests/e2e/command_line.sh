#!/usr/bin/env bash
# The Linux command line: each case's exit status and what it prints on which stream, with and
# without a display.
# Usage: command_line.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

usage_line="usage: kaleidra [/s | /p WINDOW | /c] [/G]"
no_display="kaleidra: no display; run it under xvfb-run, or paint with kaleidra-render"

# check DISPLAY? STATUS STDOUT-FIRST-LINE STDERR-FIRST-LINE STDERR-SECOND-LINE -- ARGUMENTS...
check() {
  local display=$1 status=$2 out=$3 err=$4 err2=$5
  shift 6
  local environment=(env)
  [ "$display" = no ] && environment=(env -u DISPLAY)
  local got=0
  timeout 10 "${environment[@]}" "$KALEIDRA" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || got=$?
  local seen
  seen="status $got, stdout '$(head -1 "$E2E_TMP/out")', stderr '$(head -2 "$E2E_TMP/err" | paste -sd'|')'"
  [ "$got" = "$status" ] || fail "kaleidra $*: $seen"
  [ "$(head -1 "$E2E_TMP/out")" = "$out" ] || fail "kaleidra $*: $seen"
  [ "$(sed -n 1p "$E2E_TMP/err")" = "$err" ] || fail "kaleidra $*: $seen"
  [ "$(sed -n 2p "$E2E_TMP/err")" = "$err2" ] || fail "kaleidra $*: $seen"
}

check no 0 "$usage_line" "" "" -- --help
check no 0 "$usage_line" "" "" -- -h
check no 0 "$usage_line" "" "" -- /s --help
check no 0 "Kaleidra 2.03" "" "" -- --version
# An unknown option ends with status 1, as xscreensaver's own hacks end.
check no 1 "" "kaleidra: unknown option --frob" "$usage_line" -- --frob
check no 1 "" "kaleidra: unknown option --frob" "$usage_line" -- /s --frob
check no 1 "" "kaleidra: unknown option -bogus" "$usage_line" -- -bogus
check no 1 "" "kaleidra: unknown option -bogus" "$usage_line" -- -root -bogus
check no 0 "$usage_line" "" "" -- -help
check no 0 "Kaleidra 2.03" "" "" -- -version
check no 2 "" "kaleidra: bad value for --mode: x" "$usage_line" -- -root --mode x
check no 2 "" "kaleidra: --window-id needs a window id" "$usage_line" -- --window-id
check no 2 "" "kaleidra: -window-id is no window id: x" "$usage_line" -- -window-id x
check no 1 "" "$no_display" "" -- /s
check no 1 "" "$no_display" "" -- /x
check no 1 "" "$no_display" "" -- --root
[ ! -e "$INI" ] || fail "a run without a display wrote the settings"
# With a display, a switch that names no run opens nothing and ends, saying nothing.
check yes 0 "" "" "" -- /x
check yes 0 "" "" "" -- -x
check yes 0 "" "" "" -- s
check yes 2 "" "kaleidra: a hack takes no other arguments" "$usage_line" -- --root /s
# The usage is the same on both streams.
"$KALEIDRA" --help >"$E2E_TMP/help"
"$KALEIDRA" --frob 2>"$E2E_TMP/misused" || true
tail -n +2 "$E2E_TMP/misused" | cmp -s - "$E2E_TMP/help" || fail "the usage differs on stderr"
e2e_pass
