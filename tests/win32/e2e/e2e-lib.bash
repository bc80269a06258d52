# shellcheck shell=bash
# Sourced by the end-to-end scripts. scripts/test-windows sets WINE, SCR (Kaleidra.scr), TOOL
# (e2e_tool.exe), RENDER (the Linux kaleidra-render), ARTIFACTS, and the Wine environment.
set -uo pipefail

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
}

fail() {
  echo "FAIL $e2e_name: $*"
  shot failure
  e2e_cleanup
  exit 1
}

pass() { echo "ok   $e2e_name: $*"; }

tool() { timeout 30 "$WINE" "$TOOL" "$@" 2>/dev/null | tr -d '\r'; }

store_reset() { timeout 30 "$WINE" reg delete 'HKCU\Software\Kaleidra' /f >/dev/null 2>&1 || true; }
store_set() { timeout 30 "$WINE" reg add "$STORE" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }
store_get() {
  timeout 30 "$WINE" reg query "$STORE" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v key="$1" '$1 == key && $2 == "REG_SZ" { print $3 }'
}

# Polls until KEY holds a value matching the pattern (a shell glob).
wait_store() {
  local key=$1 pattern=$2 seconds=${3:-10} value
  for _ in $(seq 1 $((seconds * 4))); do
    value=$(store_get "$key")
    # shellcheck disable=SC2053
    [[ $value == $pattern ]] && return 0
    sleep 0.25
  done
  echo "  $key is '$value', expected $pattern"
  return 1
}

# Starts Kaleidra.scr with the arguments; its process id goes to $started.
start_scr() {
  "$WINE" "$SCR" "$@" >/dev/null 2>&1 &
  started=$!
  e2e_pids+=("$started")
}

wait_window() {
  local title=$1 seconds=${2:-20}
  for _ in $(seq 1 $((seconds * 4))); do
    tool info "$title" >/dev/null && return 0
    sleep 0.25
  done
  return 1
}

wait_no_window() {
  local title=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 4))); do
    tool info "$title" >/dev/null || return 0
    sleep 0.25
  done
  return 1
}

wait_exit() {
  local pid=$1 seconds=${2:-10}
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Clicks a control of our window TITLE, found by its caption or by #Class, as a user does.
# The first input of a run is swallowed, and the pointer resting over the new window may have
# been that input already: press keys until the unlock dialog is up.
bring_up_unlock_dialog() {
  for _ in 1 2 3; do
    tool info Kaleidra >/dev/null && break
    xdotool key a
    sleep 0.7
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

# Clicks 色設定 in the settings dialog; the colour picker's title, in the user's language, goes
# to $picker.
open_colour_picker() {
  click "設定" "色設定"
  picker=
  for _ in $(seq 1 40); do
    picker=$(tool title '#32770') && return 0
    sleep 0.25
  done
  fail "色設定 opened no colour picker"
}

screen_size() { xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2; exit }'; }
