#!/usr/bin/env bash
# By hand, not in CI: how much the saver costs at rest. Runs `kaleidra /s` under its own Xvfb for
# SECONDS (default 60) after its first batch and prints its CPU time and context switches, once
# painting a batch every 7 s (mode 1) and once with no colour mode, where nothing is painted and
# only the timer wakes it.
# Usage: tests/e2e/measure-idle.sh [KALEIDRA] [SECONDS]
source "$(dirname "$0")/lib.sh"
e2e_begin "${1:-build/linux/src/platform/linux/kaleidra}"
seconds=${2:-60}
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk '/^(non)?voluntary_ctxt_switches/{n += $2} END{print n}' "/proc/$1/status"; }

measure() {
  write_ini "MODE=$1"
  start_kaleidra /s
  # The saver is the process that owns the window; the one started is its watcher.
  local saver
  saver=$(xdotool getwindowpid "$(expect_window SCREEN)")
  sleep 8  # past the first batch
  local cpu0 sw0 cpu1 sw1
  cpu0=$(cpu_ticks "$saver") sw0=$(switches "$saver")
  sleep "$seconds"
  cpu1=$(cpu_ticks "$saver") sw1=$(switches "$saver")
  kill -TERM "$KPID"
  expect_ends "$KPID" 5 SIGTERM
  awk -v label="$2" -v t="$((cpu1 - cpu0))" -v hz="$ticks" -v s="$seconds" -v n="$((sw1 - sw0))" \
    'BEGIN{printf "%-32s CPU %.2f s over %d s (%.2f%%), %d context switches (%.1f/s)\n",
           label, t / hz, s, 100 * t / hz / s, n, n / s}'
}

measure 51 "mode 1, a batch every 7 s:"
measure 61 "no mode, nothing painted:"
