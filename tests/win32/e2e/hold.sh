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
  wait_until 60 wine_sees_two_monitors || fail "Wine sees no two monitors: $(cat "$work/screen")"
}
wine_sees_two_monitors() {
  timeout 30 "$WINE" reg add "$x11_driver" /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1 || true
  restart_wine
  tool screen >"$work/screen" && [ "$(grep -c '^monitor ' "$work/screen")" = 2 ]
}

one_monitor() {
  xrandr --delmonitor LEFT >/dev/null 2>&1
  xrandr --delmonitor RIGHT >/dev/null 2>&1
  timeout 30 "$WINE" reg delete "$x11_driver" /v UseXRandR /f >/dev/null 2>&1
  restart_wine
}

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
read -r _ vleft vtop vright vbottom < <(grep '^virtual ' "$work/screen")
[ "$vleft" = "-$half" ] || fail "the primary monitor is not the right one: $(cat "$work/screen")"
pass "Wine sees two monitors, the virtual screen $vleft $vtop $vright $vbottom"

start_openbox
: >"$work/typed"
xterm -geometry 30x8+20+100 -e sh -c "stty -icanon -echo min 1; cat >> '$work/typed'" 2>/dev/null &
e2e_pids+=($!)
terminal_up() { terminal=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -1) && [ -n "$terminal" ]; }
wait_until 10 terminal_up || fail "no terminal"
xdotool windowactivate "$terminal" 2>/dev/null || true
typed_ok() { grep -q ok "$work/typed"; }
xdotool type --delay 40 ok
wait_until 5 typed_ok || fail "the terminal records nothing typed into it"

store_reset
store_set PASW_SET 1
store_set PASW "$password"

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

terminal_shows() {
  import -window root "$work/screen.png"
  [ "$(convert "$work/screen.png" -crop 150x100+20+100 -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" != 0 ]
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

# The checks can fail: before the saver the terminal shows, holds the X keyboard and gets keys.
terminal_shows || fail "the terminal does not show before the saver"
x_holds_keyboard && fail "one of ours holds the X keyboard before the saver"
typed_out >/dev/null && fail "the terminal gets no keys before the saver"
pass "before the saver the terminal shows and gets every key"

start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
held_now() { why=$(check_held); }
wait_until 10 held_now || fail "at the start: $why"
pass "a locked start takes the front and the keyboard, over both monitors"

# Each way out, then typing, with the intruding program still trying while the keys go in.
ways=(
  "front|tool front 4 >'$work/front' & intruder=\$!"
  "alt+tab|xdotool key alt+Tab"
  "windowactivate|xdotool windowactivate $terminal"
  "windowfocus|xdotool windowraise $terminal windowfocus $terminal"
  "windowraise|xdotool windowraise $terminal"
  "minimise, maximise, move, size|tool attack SCREEN"
)
held_and_typed_out() { why=$(check_held) && why=$(typed_out) && why=$(check_held); }
tried=0
intruder=
broken=()
for entry in "${ways[@]}"; do
  way=${entry%%|*}
  # Each attack must itself have been made, or "nothing happened" proves nothing.
  if ! eval "${entry#*|}"; then
    broken+=("$way: the attack could not be made")
    continue
  fi
  # What an attack did shows within this time; nothing may have changed by its end.
  sleep 1.5
  tried=$((tried + 1))
  why=
  held_and_typed_out || true
  if [ "$way" = front ]; then
    wait "$intruder" || why="$why; the intruding window could not be made"
    grep -qx "keys 0" "$work/front" || why="$why; the program in front got keys"
  fi
  [ -z "$why" ] || broken+=("$way: $why")
done
echo "  ways out tried: $tried, ways out that worked: ${#broken[@]}"
[ ${#broken[@]} = 0 ] || fail "$(printf '%s; ' "${broken[@]}")"
pass "every way out left the saver covering and holding the keyboard; the terminal got nothing"

# After a wrong password and Return on the エラー box, the unlock dialog's text box has the keyboard
# for X as for Windows: what is typed next lands there, never in the terminal.
dialog_has_keyboard() {
  local info
  info=$(tool info Kaleidra) && grep -qx "keyboard Kaleidra" <<<"$info" &&
    grep -qx "x11 $(xdotool getwindowfocus)" <<<"$info"
}
for try in 1 2 3 4; do
  bring_up_unlock_dialog
  xdotool type --delay 30 wrong
  xdotool key Return
  wait_window "エラー" 10 || fail "try $try: a wrong password showed no エラー box"
  xdotool key Return
  wait_no_window "エラー" 10 || fail "try $try: Return did not close the エラー box"
  wait_until 3 dialog_has_keyboard ||
    fail "try $try: after the エラー box X gives the keyboard to window $(xdotool getwindowfocus)"
  why=$(typed_out) || fail "try $try: after the エラー box $why"
done
pass "after the エラー box the unlock dialog keeps the keyboard, 4 of 4 tries"

# The typing above may have brought up the unlock dialog: find it, empty it, type the password.
unlock() {
  bring_up_unlock_dialog
  xdotool key --repeat 12 --delay 20 BackSpace
  xdotool type --delay 30 "$password"
  xdotool key Return
}

seen=$(tool endsession 8 | tr '\n' ' ') || fail "no window of ours to end the log-on for"
wait_exit "$saver" 10 || fail "the end of the log-on did not end the locked saver"
[[ $seen == *"KIDOU 1"* ]] || fail "KIDOU went: $seen"
wait_window SCREEN 20 || fail "no new saver after the end of the log-on"
wait_until 10 held_now || fail "after the relaunch: $why"
pass "the end of the log-on relaunches the locked saver, which holds the screen again"

unlock
wait_no_window SCREEN 20 || fail "the password did not end the run"
pass "the password still ends the run"
