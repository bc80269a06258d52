#!/usr/bin/env bash
# A relaunch leaves no gap: a locked saver ended by SIGTERM, SIGKILL, SIGSEGV or xkill is
# replaced while a client presses a key every millisecond and samples the screen every 2 ms.
# From the end of the old saver until the new one holds the screen the client's window never
# shows and no key reaches the client, on its window or the root: after SIGTERM the old saver
# hands over; after a death it cannot see (SIGKILL, SIGSEGV, xkill) the cover stays and the focus
# goes to no window until the watcher (or, after xkill, the old process) gives it to the cover.
# Prints min/median/max of both per way of ending.
# Usage: relaunch.sh KALEIDRA RELAUNCH_PROBE GRAB_PROBE [RUNS]
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
PROBE=$2
GRABS=$3
RUNS=${4:-20}
e2e_begin "$1"
# A crash on purpose writes no core.
ulimit -c 0

coproc PROBE_IO { "$PROBE" 2>>"$E2E_TMP/probe.log"; }
E2E_PIDS+=("$PROBE_IO_PID")
tell() { echo "$1" >&"${PROBE_IO[1]}"; }
report() {
  tell report
  read -r -t 5 _ UNCOVERED _ KEYS <&"${PROBE_IO[0]}" || fail "the probe does not answer"
}
{ read -r -t 10 line <&"${PROBE_IO[0]}" && [ "$line" = ready ]; } || fail "the probe did not start"

# The checks can fail: without a saver the probe's window shows and gets the keys.
shows_and_types() { report && [ "$UNCOVERED" -gt 0 ] && [ "$KEYS" -gt 0 ]; }
tell start
wait_until 3 shows_and_types || fail "the probe sees neither its window nor its keys"
tell stop

write_ini PASW_SET=1 PASW=abc
start_kaleidra /s
# One saver on the screen, holding the keyboard and pointer: its pid in SPID, window in SAVER.
holds() {
  local windows
  windows=$(windows_titled SCREEN) && [ -n "$windows" ] || return 1
  [ "$(wc -l <<<"$windows")" = 1 ] && SAVER=$windows &&
    SPID=$(xdotool getwindowpid "$SAVER" 2>/dev/null) && [ "$SPID" != "${OLD:-}" ] &&
    ! running "${OLD:-0}" && "$GRABS" >/dev/null
}
wait_until 10 holds || fail "the locked saver does not hold the screen"

# Whole numbers, one a line: "min/median/max".
spread() { sort -n | awk '{v[NR] = $1} END {print v[1] "/" v[int((NR + 1) / 2)] "/" v[NR]}'; }
failures=0
for way in TERM KILL SEGV xkill; do
  : >"$E2E_TMP/uncovered" && : >"$E2E_TMP/keys"
  for ((run = 1; run <= RUNS; run++)); do
    OLD=""
    holds || wait_until 10 holds || fail "$way run $run: no saver holds the screen"
    OLD=$SPID
    tell start
    if [ "$way" = xkill ]; then xkill -id "$SAVER" >/dev/null; else kill -"$way" "$OLD"; fi
    wait_until 10 holds || fail "$way run $run: no new saver holds the screen"
    report
    tell stop
    echo "$UNCOVERED" >>"$E2E_TMP/uncovered"
    echo "$KEYS" >>"$E2E_TMP/keys"
    if [ "$UNCOVERED" != 0 ] || [ "$KEYS" != 0 ]; then
      failures=$((failures + 1))
      echo "$way run $run: uncovered ms $UNCOVERED, keys reaching the probe $KEYS"
    fi
  done
  echo "$way: uncovered ms $(spread <"$E2E_TMP/uncovered"), keys reaching the probe" \
    "$(spread <"$E2E_TMP/keys") (min/median/max of $RUNS)"
done
[ "$failures" = 0 ] || fail "$failures relaunches showed the desktop or let a key through"
e2e_pass
