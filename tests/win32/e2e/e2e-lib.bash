# shellcheck shell=bash
# Sourced by the end-to-end scripts. scripts/test-windows sets WINE, SCR (Kaleidra.scr), TOOL
# (e2e_tool.exe), RENDER (the Linux kaleidra-render), ARTIFACTS, and the Wine environment.
set -euo pipefail

e2e_name=$(basename "$0" .sh)
e2e_pids=()
STORE='HKCU\Software\Kaleidra\Startup'

shot() {
  mkdir -p "$ARTIFACTS"
  import -window root "$ARTIFACTS/$e2e_name-$1.png" 2>/dev/null || true
}

e2e_cleanup() {
  local pid
  for pid in "${e2e_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -f "${probe_out:-}"
}

fail() {
  echo "FAIL $e2e_name: $*"
  shot failure
  e2e_cleanup
  exit 1
}

pass() { echo "ok   $e2e_name: $*"; }

tool() { timeout 30 "$WINE" "$TOOL" "$@" 2>/dev/null | tr -d '\r'; }

# Some settings Wine reads only when its server starts: this ends the server, and the next Wine
# command starts a new one. The server may be killed before it has saved a value written just
# before, and a command started while it ends may fail: the callers write and check again.
restart_wine() {
  "${WINE%/*}/wineserver64" -k >/dev/null 2>&1 || true
  timeout 30 "${WINE%/*}/wineserver64" -w >/dev/null 2>&1 || true
}

store_reset() { timeout 30 "$WINE" reg delete 'HKCU\Software\Kaleidra' /f >/dev/null 2>&1 || true; }
store_set() { timeout 30 "$WINE" reg add "$STORE" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
# The value, or nothing when it is missing.
store_get() {
  { timeout 30 "$WINE" reg query "$STORE" /v "$1" 2>/dev/null || true; } | tr -d '\r' |
    awk -v key="$1" '$1 == key && $2 == "REG_SZ" { print $3 }'
}

# Milliseconds of wall-clock time; every wait below is measured in it, since each of its tries may
# start Wine, which takes a good part of a second.
now_ms() {
  local micro=${EPOCHREALTIME/[.,]/}
  echo $((micro / 1000))
}

# wait_until SECONDS COMMAND...: true once the command succeeds, false once SECONDS (a fraction
# allowed) have passed.
wait_until() {
  local deadline
  deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
  shift
  until "$@"; do
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

store_holds() {
  # shellcheck disable=SC2053
  [[ $(store_get "$1") == $2 ]]
}

# Until KEY holds a value matching the pattern (a shell glob).
wait_store() {
  wait_until "${3:-10}" store_holds "$1" "$2" && return 0
  echo "  $1 is '$(store_get "$1")', expected $2"
  return 1
}

# Starts Kaleidra.scr with the arguments; its process id goes to $started.
start_scr() {
  "$WINE" "$SCR" "$@" >/dev/null 2>&1 &
  started=$!
  e2e_pids+=("$started")
}

has_window() { tool info "$1" >/dev/null; }
has_no_window() { ! has_window "$1"; }
running() { kill -0 "$1" 2>/dev/null; }
not_running() { ! running "$1"; }
wait_window() { wait_until "${2:-20}" has_window "$1"; }
wait_no_window() { wait_until "${2:-10}" has_no_window "$1"; }
wait_exit() { wait_until "${2:-10}" not_running "$1"; }

# Clicks a control of our window TITLE, found by its caption or by #Class, as a user does.
# The first input of a run is swallowed, and the pointer resting over the new window may have
# been that input already: press keys until the unlock dialog is up.
bring_up_unlock_dialog() {
  local _
  for _ in 1 2 3; do
    has_window Kaleidra && break
    xdotool key a
    wait_window Kaleidra 0.7 && break
  done
  wait_window Kaleidra 10 || fail "a key brought up no unlock dialog"
}

click() {
  local at
  at=$(tool where "$1" "$2") || fail "no control '$2' in '$1'"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
  sleep 0.3
}

# A window manager, running before anything else: a window mapped while it starts may never show.
start_openbox() {
  openbox --sm-disable >/dev/null 2>&1 &
  e2e_pids+=($!)
  wait_until 10 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}

# Clicks 色設定 in the settings dialog; the colour picker's title, in the user's language, goes
# to $picker.
# shellcheck disable=SC2034  # read by the scripts that source this file
picker_open() { picker=$(tool title '#32770'); }
open_colour_picker() {
  click "設定" "色設定"
  wait_until 10 picker_open || fail "色設定 opened no colour picker"
}

screen_size() { xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2; exit }'; }

# The X server's view of what a moment leaves open (cover_probe.cpp): from probe_start X Y WIDTH
# HEIGHT to probe_stop it presses a key every millisecond and reads that rectangle of the screen
# every 2 ms. probe_stop sets `shown` to the milliseconds the rectangle was not black.
probe_start() {
  probe_out=$(mktemp)
  "$PROBE" "$@" >"$probe_out" &
  probe_pid=$!
  e2e_pids+=("$probe_pid")
  wait_until 5 grep -qx ready "$probe_out" || fail "the probe did not start"
}
probe_stop() {
  kill -TERM "$probe_pid"
  wait "$probe_pid" || fail "the probe failed"
  # shellcheck disable=SC2034  # read by the scripts that source this file
  shown=$(awk '$1 == "uncovered_ms" { print $2 }' "$probe_out")
  rm -f "$probe_out"
}
