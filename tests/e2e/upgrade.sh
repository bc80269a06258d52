#!/usr/bin/env bash
# A locked saver comes back after an upgrade: with its program file replaced (a new file renamed
# into place, as a package upgrade does) and with it removed, a saver ended by SIGKILL, SIGSEGV
# or SIGTERM is replaced each time by a new one that holds the screen; after the upgrade the new
# saver runs the new file.
# Usage: upgrade.sh KALEIDRA GRAB_PROBE
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
GRABS=$2
e2e_begin "$1"
ulimit -c 0
mkdir -p "$E2E_TMP/bin"
PROGRAM="$E2E_TMP/bin/kaleidra"
cp "$KALEIDRA" "$PROGRAM"
# With its watcher beside it, as built and as installed; the watcher is not upgraded.
cp "$(dirname "$KALEIDRA")/kaleidra-watcher" "$E2E_TMP/bin/"

# One saver on the screen, not the old one, holding the keyboard and pointer: its pid in SPID.
holds() {
  local windows
  windows=$(windows_titled SCREEN) && [ -n "$windows" ] || return 1
  [ "$(wc -l <<<"$windows")" = 1 ] && SPID=$(xdotool getwindowpid "$windows" 2>/dev/null) &&
    [ "$SPID" != "${OLD:-}" ] && ! running "${OLD:-0}" && "$GRABS" >/dev/null
}
# The check can fail: nothing holds the screen before the saver starts.
holds && fail "the screen is held before any saver started"

write_ini PASW_SET=1 PASW=abc
setsid "$PROGRAM" /s >>"$E2E_TMP/kaleidra.log" 2>&1 &
KPID=$!
E2E_PIDS+=("$KPID")
disown "$KPID"
wait_until 10 holds || fail "the locked saver does not hold the screen"

# change | signal
while read -r change signal; do
  OLD=$SPID
  case $change in
    replaced)
      cp "$KALEIDRA" "$PROGRAM.new" && mv -f "$PROGRAM.new" "$PROGRAM"
      NEW_FILE=$(stat -c %i "$PROGRAM")
      ;;
    removed) rm -f "$PROGRAM" ;;
  esac
  kill -"$signal" "$OLD"
  wait_until 10 holds || fail "file $change, SIG$signal: no saver came back"
  if [ "$change" = replaced ]; then
    [ "$(stat -L -c %i "/proc/$SPID/exe")" = "$NEW_FILE" ] ||
      fail "file replaced, SIG$signal: the new saver does not run the new file"
  fi
done <<'CASES'
replaced KILL
replaced SEGV
replaced TERM
removed KILL
removed SEGV
removed TERM
CASES
e2e_pass
