#!/usr/bin/env bash
# A locked saver holds the screen against other programs: over two monitors (the primary on the
# right, so that the virtual screen starts left of the origin) and under a window manager with a
# terminal, every way out below leaves the saver covering every monitor and holding the keyboard,
# nothing typed reaches another program, and the password still ends the run.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

password=kaleido7
work=$(mktemp -d)
x11_driver='HKCU\Software\Wine\X11 Driver'
read -r width height < <(screen_size)
half=$((width / 2))

# Wine takes its monitors from RandR outputs, which Xvfb has one of; with RandR off it asks
# Xinerama, which the server answers from the RandR monitors set here.
two_monitors() {
  # Xinerama lists the monitors in the order they were made, and Wine takes the first as primary.
  xrandr --setmonitor RIGHT "$half/130x$height/195+$half+0" screen >/dev/null
  xrandr --setmonitor LEFT "$half/130x$height/195+0+0" none >/dev/null
  timeout 30 "$WINE" reg add "$x11_driver" /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
  restart_wine
}

one_monitor() {
  xrandr --delmonitor LEFT >/dev/null 2>&1
  xrandr --delmonitor RIGHT >/dev/null 2>&1
  timeout 30 "$WINE" reg delete "$x11_driver" /v UseXRandR /f >/dev/null 2>&1
  restart_wine
}

# Wine reads the monitors when its server starts; the next Wine command starts a new one.
restart_wine() { "${WINE%/*}/wineserver64" -k >/dev/null 2>&1 || true; }

hold_cleanup() {
  e2e_cleanup
  one_monitor
  rm -rf "$work"
}
trap hold_cleanup EXIT

# As every test prefix is set up (scripts/lib/wine-env.sh): Wine's windows bypass the window
# manager, which here manages only the terminal.
timeout 30 "$WINE" reg add "$x11_driver" /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
timeout 30 "$WINE" reg add "$x11_driver" /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
two_monitors
tool screen >"$work/screen"
grep -c '^monitor ' "$work/screen" | grep -qx 2 || fail "Wine sees no two monitors: $(cat "$work/screen")"
read -r _ vleft vtop vright vbottom < <(grep '^virtual ' "$work/screen")
[ "$vleft" = "-$half" ] || fail "the primary monitor is not the right one: $(cat "$work/screen")"
pass "Wine sees two monitors, the virtual screen $vleft $vtop $vright $vbottom"

openbox --sm-disable >/dev/null 2>&1 &
e2e_pids+=($!)
: >"$work/typed"
xterm -geometry 30x8+20+100 -e sh -c "stty -icanon -echo min 1; cat >> '$work/typed'" 2>/dev/null &
e2e_pids+=($!)
sleep 2

store_reset
store_set PASW_SET 1
store_set PASW "$password"
start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
for _ in $(seq 1 20); do
  tool info SCREEN | grep -qx "topmost 1" && break
  sleep 0.25
done

ours() { [ "$1" = SCREEN ] || [ "$1" = Kaleidra ] || [ "$1" = "エラー" ]; }

# The X input focus, as xdotool sees it, is on the X window of one of ours.
x_holds_keyboard() {
  local focus title
  focus=$(xdotool getwindowfocus)
  for title in SCREEN Kaleidra "エラー"; do
    tool info "$title" | grep -qx "x11 $focus" && return 0
  done
  return 1
}

# The saver still covers the virtual screen, topmost, and one of our windows holds the keyboard,
# for Windows and for the X server; on the screen, the terminal's corner of the left monitor is as
# black as the rest. Says what broke, if anything.
check_held() {
  local info front keyboard lit
  info=$(tool info SCREEN) || { echo "the saver is gone"; return 1; }
  grep -qx "rect $vleft $vtop $vright $vbottom" <<<"$info" || { echo "no longer covering"; return 1; }
  grep -qx "topmost 1" <<<"$info" || { echo "no longer topmost"; return 1; }
  grep -qx "iconic 0" <<<"$info" || { echo "minimised"; return 1; }
  grep -qx "visible 1" <<<"$info" || { echo "hidden"; return 1; }
  front=$(sed -n 's/^front //p' <<<"$info")
  keyboard=$(sed -n 's/^keyboard //p' <<<"$info")
  ours "$front" || { echo "'$front' is in front"; return 1; }
  ours "$keyboard" || { echo "'$keyboard' holds the keyboard"; return 1; }
  x_holds_keyboard || { echo "X gives the keyboard to window $(xdotool getwindowfocus)"; return 1; }
  import -window root "$work/screen.png"
  lit=$(convert "$work/screen.png" -crop 150x100+20+100 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  [ "$lit" = 0 ] || { echo "the terminal shows on the left monitor"; return 1; }
}

# Typing after a way out must reach no other program.
typed_out() {
  : >"$work/typed"
  xdotool type --delay 40 zq
  sleep 0.5
  if [ -s "$work/typed" ]; then
    echo "the terminal got '$(cat "$work/typed")'"
    return 1
  fi
}

sleep 1
why=$(check_held) || fail "at the start: $why"
pass "a locked start takes the front and the keyboard, over both monitors"

# Each way out, then typing, with the intruding program still trying while the keys go in.
terminal=$(xdotool search --class xterm | head -1)
ways=(
  "front|tool front 4 >'$work/front' & intruder=\$!"
  "alt+tab|xdotool key alt+Tab"
  "windowactivate|xdotool windowactivate $terminal"
  "windowfocus|xdotool windowraise $terminal windowfocus $terminal"
  "windowraise|xdotool windowraise $terminal"
  "minimise, maximise, move, size|tool attack SCREEN"
)
tried=0
intruder=
broken=()
for entry in "${ways[@]}"; do
  way=${entry%%|*}
  eval "${entry#*|}" 2>/dev/null
  sleep 1.5
  tried=$((tried + 1))
  why=$(check_held) && why=$(typed_out) && why=$(check_held)
  if [ "$way" = front ]; then
    wait "$intruder"
    grep -qx "keys 0" "$work/front" || why="$why; the program in front got keys"
  fi
  [ -n "$why" ] && broken+=("$way: $why")
done
echo "  ways out tried: $tried, ways out that worked: ${#broken[@]}"
[ ${#broken[@]} = 0 ] || fail "$(printf '%s; ' "${broken[@]}")"
pass "every way out left the saver covering and holding the keyboard; the terminal got nothing"

# The typing above may have brought up the unlock dialog: find it, empty it, type the password.
unlock() {
  bring_up_unlock_dialog
  xdotool key --repeat 12 --delay 20 BackSpace
  xdotool type --delay 30 "$password"
  xdotool key Return
}

seen=$(tool endsession 8 | tr '\n' ' ')
wait_exit "$saver" 10 || fail "the end of the log-on did not end the locked saver"
[[ $seen == *"KIDOU 1"* ]] || fail "KIDOU went: $seen"
wait_window SCREEN 20 || fail "no new saver after the end of the log-on"
sleep 1
why=$(check_held) || fail "after the relaunch: $why"
pass "the end of the log-on relaunches the locked saver, which holds the screen again"

unlock
wait_no_window SCREEN 20 || fail "the password did not end the run"
pass "the password still ends the run"
