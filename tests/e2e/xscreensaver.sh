#!/usr/bin/env bash
# kaleidra as a hack of the real xscreensaver daemon: activated, it paints the stored settings'
# batch 1 into the daemon's window, exactly as kaleidra-render paints it; deactivated, the
# daemon's SIGTERM ends it; the settings file is never written.
# Usage: xscreensaver.sh KALEIDRA KALEIDRA_RENDER
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
RENDER=$2

# xscreensaver launches no hacks as root: under root the daemon runs as nobody, with a copy of
# the program it can reach wherever the build lives.
hack=$KALEIDRA
as_daemon_user=()
if [ "$(id -u)" = 0 ]; then
  as_daemon_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  chmod 755 "$E2E_TMP"
  mkdir -p "$E2E_TMP/bin"
  cp "$KALEIDRA" "$E2E_TMP/bin/kaleidra"
  hack=$E2E_TMP/bin/kaleidra
  chown -R nobody:nogroup "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
fi

write_ini "MODE=57" "SYURUI=0" "SENTAKU_COLORN=255"
stored=$(sha256sum "$INI")
cat >"$HOME/.xscreensaver" <<CONFIG
mode: one
selected: 0
programs: $hack --root
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
timeout: 1:00:00
CONFIG

"${as_daemon_user[@]}" xscreensaver --no-splash --verbose >"$E2E_TMP/xscreensaver.log" 2>&1 &
DAEMON=$!
# Stopped the daemon's own way first, so that it ends its children itself.
trap 'kill -TERM "$DAEMON" 2>/dev/null; sleep 0.5; e2e_cleanup' EXIT
E2E_PIDS+=("$DAEMON")
daemon_fail() { tail -20 "$E2E_TMP/xscreensaver.log" >&2; fail "$@"; }
wait_until 10 "${as_daemon_user[@]}" xscreensaver-command -version >/dev/null 2>&1 ||
  daemon_fail "the daemon does not answer"
"${as_daemon_user[@]}" xscreensaver-command -activate >/dev/null 2>&1 || daemon_fail "no activation"

# Started by xscreensaver-gfx, the daemon's child, with exactly the configured command line.
found_hack() { HACK=$(pgrep -x -f "$hack --root" | head -1) && [ -n "$HACK" ]; }
wait_until 10 found_hack || daemon_fail "the daemon started no kaleidra"
E2E_PIDS+=("$HACK")

"$RENDER" --mode 7 --seed-style 0 --colour 255 --png "$E2E_TMP/batch1.png"
# 6500 x 5700 twips at 15 twips to the pixel, centred on 1024 x 768.
area_is_batch1() {
  differing=$(area_pixels_differing "$E2E_TMP/batch1.png")
  [ "$differing" = 0 ]
}
if ! wait_until 5 area_is_batch1; then
  mkdir -p "$E2E_ARTIFACTS"
  cp "$E2E_TMP/area.png" "$E2E_ARTIFACTS/xscreensaver-area.png"
  daemon_fail "the daemon's screen differs from batch 1 in $differing pixels"
fi
black_around_area || fail "paint outside the drawing area"

"${as_daemon_user[@]}" xscreensaver-command -deactivate >/dev/null 2>&1 || daemon_fail "no deactivation"
expect_ends "$HACK" 5 "the daemon's SIGTERM"
[ "$(sha256sum "$INI")" = "$stored" ] || fail "the hack wrote the settings"
[ ! -e "$INI.lock" ] || fail "the hack took the settings lock"
e2e_pass
