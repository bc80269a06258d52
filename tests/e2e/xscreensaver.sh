#!/usr/bin/env bash
# kaleidra as a hack of the real xscreensaver daemon, on screens of depth 24, 16 and 8
# (PseudoColor): activated, it paints the stored settings' batch 1 into the daemon's window,
# exactly as kaleidra-render paints it; given a new command line in the running daemon's file (as
# xscreensaver-settings writes it), the daemon starts it again and it paints what --mode, --colour
# and --seed-style choose; deactivated, the daemon's SIGTERM ends it; the settings file is never
# written.
# Usage: xscreensaver.sh KALEIDRA KALEIDRA_RENDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
RENDER=$2
KALEIDRA=$1
HACK_PROGRAM=$(dirname "$1")/kaleidra-hack

daemon_fail() { tail -20 "$E2E_TMP/xscreensaver.log" >&2; fail "$@"; }

# The daemon's file with one hack: the command line given.
write_config() {
  cat >"$HOME/.xscreensaver" <<CONFIG
mode: one
selected: 0
programs: $hack $1
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
timeout: 1:00:00
CONFIG
}
# A daemon of its own on the display, with that one hack.
start_daemon() {
  write_config "$1"
  "${as_daemon_user[@]}" xscreensaver --no-splash --verbose >"$E2E_TMP/xscreensaver.log" 2>&1 &
  DAEMON=$!
  E2E_PIDS+=("$DAEMON")
  wait_until 10 "${as_daemon_user[@]}" xscreensaver-command -version >/dev/null 2>&1 ||
    daemon_fail "the daemon does not answer"
}
# Stopped the daemon's own way first, so that it ends its children itself.
stop_daemon() {
  kill -TERM "$DAEMON" 2>/dev/null || true
  expect_ends "$DAEMON" 5 "the daemon"
}

# Started by xscreensaver-gfx, the daemon's child, with exactly the configured command line.
expect_hack() {
  local command="$hack $1"
  found_hack() { HACK=$(pgrep -x -f "$command" | head -1) && [ -n "$HACK" ]; }
  wait_until 10 found_hack || daemon_fail "the daemon started no \"$command\""
  E2E_PIDS+=("$HACK")
}

# expect_area PICTURE WHAT: the daemon's screen shows the picture in the drawing area, black
# around it.
expect_area() {
  # The daemon's window, with the colormap it installs on an 8-bit screen.
  local window
  window=$(grep -o 'on window 0x[0-9a-f]*' "$E2E_TMP/xscreensaver.log" | tail -1 | cut -d' ' -f3)
  area_is() {
    differing=$(area_pixels_differing "$1" "$window")
    [ "$differing" = 0 ]
  }
  if ! wait_until 5 area_is "$1"; then
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_TMP/area.png" "$E2E_ARTIFACTS/xscreensaver-$depth-area.png"
    daemon_fail "depth $depth, $2: the daemon's screen differs in $differing pixels"
  fi
  black_around_area || fail "depth $depth, $2: paint outside the drawing area"
}

for depth in 24 16 8; do
  E2E_SCREEN=1024x768x$depth e2e_begin "$KALEIDRA"
  # xscreensaver launches no hacks as root: under root the daemon runs as nobody, with a copy
  # of the programs it can reach wherever the build lives.
  hack=$KALEIDRA
  as_daemon_user=()
  if [ "$(id -u)" = 0 ]; then
    as_daemon_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$E2E_TMP"
    mkdir -p "$E2E_TMP/bin"
    cp "$KALEIDRA" "$HACK_PROGRAM" "$E2E_TMP/bin/"
    hack=$E2E_TMP/bin/kaleidra
    chown -R nobody:nogroup "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  fi
  write_ini "MODE=57" "SYURUI=0" "SENTAKU_COLORN=255"
  stored=$(sha256sum "$INI")
  "$RENDER" --mode 7 --seed-style 0 --colour 255 --png "$E2E_TMP/batch1.png"
  "$RENDER" --mode 2 --seed-style 0 --colour 65280 --png "$E2E_TMP/chosen.png"
  # Otherwise the second check could pass on a hack that ignores its command line.
  ! compare -metric AE "$E2E_TMP/batch1.png" "$E2E_TMP/chosen.png" null: 2>/dev/null ||
    fail "the stored settings and the choices paint the same batch"

  start_daemon "--root"
  "${as_daemon_user[@]}" xscreensaver-command -activate >/dev/null 2>&1 ||
    daemon_fail "no activation"
  expect_hack "--root"
  expect_area "$E2E_TMP/batch1.png" "the stored settings"
  [ "$(sha256sum "$INI")" = "$stored" ] || fail "depth $depth: the hack wrote the settings"

  # A choice in kaleidra.xml's pane, as xscreensaver-settings writes it into the running
  # daemon's file, over stored settings that differ in each (the time-linked seeds of SYURUI=-1
  # would never give the same batch): the daemon starts the hack again with the new command line.
  write_ini "MODE=57" "SYURUI=-1" "SENTAKU_COLORN=255"
  stored=$(sha256sum "$INI")
  old_hack=$HACK
  write_config "--root --mode 2 --colour 65280 --seed-style 0"
  # The daemon goes by the file's time in whole seconds: a write in the second it read it unseen.
  touch -d "now + 2 seconds" "$HOME/.xscreensaver"
  "${as_daemon_user[@]}" xscreensaver-command -select 1 >/dev/null 2>&1 ||
    daemon_fail "no selection"
  expect_ends "$old_hack" 5 "depth $depth: the daemon's SIGTERM for the new command line"
  expect_hack "--root --mode 2 --colour 65280 --seed-style 0"
  expect_area "$E2E_TMP/chosen.png" "the choices of its command line"
  # A hack ended by the daemon's SIGTERM exits 0, which a verbose daemon logs all the same.
  grep -q "exited abnormally with status [^0]\|crashed" "$E2E_TMP/xscreensaver.log" &&
    daemon_fail "depth $depth: the daemon saw the hack fail"
  "${as_daemon_user[@]}" xscreensaver-command -deactivate >/dev/null 2>&1 ||
    daemon_fail "no deactivation"
  expect_ends "$HACK" 5 "depth $depth: the daemon's SIGTERM"
  stop_daemon
  [ "$(sha256sum "$INI")" = "$stored" ] || fail "depth $depth: the hack wrote the settings"
  [ ! -e "$INI.lock" ] || fail "depth $depth: the hack took the settings lock"
  e2e_cleanup
  E2E_PIDS=()
done
e2e_pass
