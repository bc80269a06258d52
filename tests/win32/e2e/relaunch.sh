#!/usr/bin/env bash
# A locked saver relaunched again and again, by WM_CLOSE and by the end of the log-on, under
# openbox with a terminal behind it that records every key it gets. Through each handover a probe
# reads the terminal's corner of the screen from the X server every 2 ms and presses a key every
# millisecond: the terminal never shows and gets no key. Prints min/median/max per way.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

relaunches=${KALEIDRA_RELAUNCHES:-20}
password=pw
work=$(mktemp -d)
corner=(20 100 150 100)
relaunch_cleanup() {
  e2e_cleanup
  rm -rf "$work"
}
trap relaunch_cleanup EXIT

start_openbox
: >"$work/typed"
xterm -geometry 30x8+20+100 -e sh -c "stty -icanon -echo min 1; exec cat >> '$work/typed'" &
e2e_pids+=($!)
terminal_up() { xdotool search --onlyvisible --class xterm >/dev/null 2>&1; }
wait_until 10 terminal_up || fail "no terminal"
typed() { stat -c %s "$work/typed"; }

# The checks can fail: with no saver the terminal shows and gets the keys.
xdotool search --onlyvisible --class xterm windowactivate 2>/dev/null || true
probe_start "${corner[@]}"
some_typed() { [ "$(typed)" -ge 50 ]; }
wait_until 10 some_typed || true
probe_stop
[ "$shown" -gt 0 ] || fail "the probe sees no terminal without a saver"
[ "$(typed)" -gt 0 ] || fail "the probe's keys do not reach the terminal without a saver"
pass "without a saver the probe sees the terminal for $shown ms and it gets $(typed) keys"

# The saver topmost, it or its unlock dialog (which the probe's keys bring up) in front and
# holding the X keyboard.
holds() {
  local info dialog focus
  info=$(tool info SCREEN) || return 1
  dialog=$(tool info Kaleidra) || true
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  grep -qx "topmost 1" <<<"$info" && grep -Eqx "front (SCREEN|Kaleidra)" <<<"$info" &&
    grep -qx "x11 $focus" <<<"$info"$'\n'"$dialog"
}
# Our savers: other Wine prefixes on this machine may run theirs.
savers() {
  local pid
  for pid in $(pgrep -f 'Kaleidra\.scr'); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
    fi
  done | sort | tr '\n' ' '
}
# A saver that is none of the old ones holds the screen, and the old ones have gone.
replaced() {
  local old=$1 now pid
  now=$(savers)
  [ -n "$now" ] || return 1
  for pid in $old; do [[ " $now " == *" $pid "* ]] && return 1; done
  holds
}

store_reset
store_set PASW_SET 1
store_set PASW "$password"
start_scr /s
wait_until 20 holds || fail "the locked saver does not hold the screen"

# min median max of the numbers on standard input.
spread() { sort -n | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)], v[NR] }'; }

broken=()
for way in close endsession; do
  : >"$work/$way-shown"
  : >"$work/$way-keys"
  for run in $(seq 1 "$relaunches"); do
    old=$(savers)
    before=$(typed)
    probe_start "${corner[@]}"
    if [ "$way" = close ]; then
      tool close SCREEN 0 >/dev/null ||
        fail "$way $run: no saver to close: savers '$(savers)', the first $(running "$started" && echo runs || echo has ended)"
    else
      # The end of the log-on reaches the unlock dialog (above) and the saver in either order:
      # from the top of the z-order down and from the bottom up, by turns. On a loaded machine
      # the saver may still be working through the last run's flood (under Wine each key costs
      # more as the password box fills), so its dialog may take a while.
      wait_window Kaleidra 30 ||
        fail "$way $run: the probe's keys brought up no unlock dialog: $(tool info SCREEN | tr '\n' ' ') X focus $(xdotool getwindowfocus)"
      order=()
      [ $((run % 2)) = 0 ] && order=(up)
      tool endsession 0 "${order[@]}" >/dev/null || fail "no saver to end the log-on for"
    fi
    wait_until 30 replaced "$old" ||
      fail "$way $run: no new saver took over: savers $(savers), $(tool info SCREEN | tr '\n' ' ') X focus $(xdotool getwindowfocus)"
    probe_stop
    echo "$shown" >>"$work/$way-shown"
    echo $(($(typed) - before)) >>"$work/$way-keys"
  done
  read -r shown_min shown_median shown_max < <(spread <"$work/$way-shown")
  read -r keys_min keys_median keys_max < <(spread <"$work/$way-keys")
  echo "  $way, $relaunches relaunches: uncovered ms min/median/max $shown_min/$shown_median/$shown_max," \
    "keys to the terminal $keys_min/$keys_median/$keys_max"
  [ "$shown_max" = 0 ] || broken+=("$way left the terminal showing up to $shown_max ms")
  [ "$keys_max" = 0 ] || broken+=("$way let up to $keys_max keys reach the terminal")
done
[ ${#broken[@]} = 0 ] || fail "$(printf '%s; ' "${broken[@]}")"
pass "$relaunches relaunches by WM_CLOSE and by the end of the log-on: never uncovered, no key through"
