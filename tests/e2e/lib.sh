# shellcheck shell=bash
# Shared by the end-to-end scripts: a private Xvfb and a private settings directory per script,
# the program started as a child of the script, and cleanup of everything started, by pid.
# Usage from a script: source lib.sh; e2e_begin <kaleidra> ; ... ; e2e_pass
set -euo pipefail

E2E_PIDS=()
E2E_NAME=$(basename "$0" .sh)
E2E_ARTIFACTS=${KALEIDRA_E2E_ARTIFACTS:-${TMPDIR:-/tmp}/kaleidra-e2e}

e2e_cleanup() {
  local pid
  # A saver's watcher and every saver they relaunch share the session it was started in.
  for pid in "${E2E_PIDS[@]}"; do kill -KILL -- "-$pid" "$pid" 2>/dev/null || true; done
  if [ -n "${E2E_XVFB:-}" ]; then kill "$E2E_XVFB" 2>/dev/null || true; fi
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
  return 0
}

fail() {
  echo "FAIL ($E2E_NAME): $*" >&2
  mkdir -p "$E2E_ARTIFACTS"
  local shot="$E2E_ARTIFACTS/$E2E_NAME-failure.png"
  import -window root "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
  [ -f "$INI" ] && { echo "--- $INI"; cat "$INI"; } >&2
  exit 1
}

# An X server of our own, on a display number it picks itself, so scripts run side by side.
start_xvfb() {
  local number="$E2E_TMP/display"
  # shellcheck disable=SC2086  # E2E_MORE_SCREENS: further "-screen N WxHxD" arguments
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" ${E2E_MORE_SCREENS:-} -nolisten tcp \
    -noreset 3>"$number" >/dev/null 2>&1 &
  E2E_XVFB=$!
  wait_until 10 test -s "$number" || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(cat "$number")"
  export DISPLAY
  wait_until 10 xdpyinfo >/dev/null 2>&1 || { echo "Xvfb does not answer" >&2; exit 1; }
}

e2e_begin() {
  KALEIDRA=$1
  trap e2e_cleanup EXIT
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/kaleidra-e2e.XXXXXX")
  # Never the user's own settings.
  export HOME="$E2E_TMP/home" XDG_CONFIG_HOME="$E2E_TMP/config" XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/Kaleidra" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  INI="$XDG_CONFIG_HOME/Kaleidra/Kaleidra.ini"
  unset QT_QPA_PLATFORM
  [ -x "$E2E_FIND_WINDOW" ] || { echo "no window finder at $E2E_FIND_WINDOW" >&2; exit 1; }
  start_xvfb
}

e2e_pass() { echo "PASS ($E2E_NAME)"; }

# Two monitors side by side on a 2048x768 screen (E2E_SCREEN=2048x768x24 before e2e_begin), the
# left one primary, as the one that holds the primary output. -noreset keeps them: the server
# forgets them when it resets.
two_monitors() {
  {
    xrandr --setmonitor LEFT 1024/260x768/195+0+0 screen >/dev/null &&
      xrandr --setmonitor RIGHT 1024/260x768/195+1024+0 none >/dev/null &&
      xrandr --output screen --primary
  } || fail "xrandr could not make two monitors"
}

# An ordinary window manager, with its keyboard shortcuts, running before anything else.
start_window_manager() {
  openbox >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=("$!")
  disown "$!"
  wait_until 10 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"
}

# Starts kaleidra with the given arguments, in a session of its own; its pid is in KPID.
start_kaleidra() {
  setsid "$KALEIDRA" "$@" >>"$E2E_TMP/kaleidra.log" 2>&1 &
  KPID=$!
  E2E_PIDS+=("$KPID")
  # Killed at the end on purpose; the shell need not say so.
  disown "$KPID"
}

running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ] && [ "$state" != X ]
}

# wait_until SECONDS COMMAND...: true once the command succeeds, false at the timeout.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

not_running() { ! running "$1"; }
expect_ends() { wait_until "${2:-5}" not_running "$1" || fail "process $1 did not end: $3"; }

# The ids of the visible windows with exactly that title, one a line, also inside the Composite
# overlay, where a locked saver keeps its windows; nothing when there is none.
E2E_FIND_WINDOW=${KALEIDRA_FIND_WINDOW:-$(dirname "$0")/../../build/linux/tests/e2e/find-window}
windows_titled() {
  local status=0
  "$E2E_FIND_WINDOW" "$1" || status=$?
  [ "$status" -le 1 ] || fail "find-window could not search"
}
# The id of one of them.
window_titled() { windows_titled "$1" | head -1; }
has_window() { [ -n "$(window_titled "$1")" ]; }
has_no_window() { ! has_window "$1"; }
expect_window() {
  wait_until "${2:-5}" has_window "$1" || fail "no window \"$1\""
  window_titled "$1"
}

# A key at a time until a locked saver shows its unlock dialog.
typing_shows_dialog() { xdotool key b && sleep 0.3 && has_window Kaleidra; }

ini_value() { sed -n "s/^$1=//p" "$INI" 2>/dev/null | head -1; }
write_ini() { printf '%s\n' "[Startup]" "$@" >"$INI"; }

# Inside of a window, within its border: x y width height, in screen pixels.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Border width:/{b=$3} /Width:/{w=$2} /Height:/{h=$2} END{print x + b, y + b, w, h}'
}

# expect_flush_top_right MEASURE FIRST SECOND WHAT: the two windows, measured by MEASURE (a
# function printing x y width height), share their top edge and their right edge, once the second
# has settled in its place.
top_right_of() {
  local x y w _
  read -r x y w _ < <("$1" "$2")
  echo "$y $((x + w))"
}
same_top_right() { [ "$(top_right_of "$1" "$2")" = "$(top_right_of "$1" "$3")" ]; }
expect_flush_top_right() {
  wait_until 3 same_top_right "$1" "$2" "$3" ||
    fail "$4: version dialog's top and right edge at $(top_right_of "$1" "$3"); settings dialog's at $(top_right_of "$1" "$2")"
}

# Clicks at x, y of a window's client area.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }

# The saver's drawing area on the 1024x768 screen: 433 x 380 pixels at 295, 194.
# Takes the screen into $E2E_TMP/screen.png, its area into $E2E_TMP/area.png, and prints how many
# of the area's pixels differ from the picture $1. $2, a window covering the screen, gives the
# colormap to read an 8-bit screen with (the root window's by default).
area_pixels_differing() {
  import -window "${2:-root}" "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop 433x380+295+194 +repage "$E2E_TMP/area.png"
  compare -metric AE "$E2E_TMP/area.png" "$1" null: 2>&1 || true
}
# Whether the last screen taken is black all around the drawing area.
black_around_area() {
  [ "$(convert "$E2E_TMP/screen.png" -fill black -draw "rectangle 295,194 727,573" \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}
