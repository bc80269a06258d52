#!/usr/bin/env bash
# The lock holds on a real desktop: openbox, two monitors, a terminal that records every key it
# gets. Each way out of the table below is tried on a locked saver; after it both monitors are
# still covered, nothing typed reached the terminal, another client's keyboard and pointer grabs
# are refused, and the password still ends the run, after which the desktop shows again. Then 50
# locked starts in a row under the window manager, each of which must end visible and grabbed.
# Usage: lock-holds.sh KALEIDRA GRAB_PROBE
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
PROBE=$2
E2E_SCREEN=2048x768x24
e2e_begin "$1"
two_monitors
start_window_manager
SHOT="$E2E_TMP/shot.png"
TYPED="$E2E_TMP/typed"
: >"$TYPED"

# The terminal on the right monitor writes every key it receives to $TYPED at once; something
# bright on the left monitor shows an uncovered desktop there too.
xterm -geometry 100x30+1100+100 -e sh -c "stty -icanon -echo; exec cat >'$TYPED'" 2>/dev/null &
E2E_PIDS+=("$!")
xlogo -geometry 300x300+20+20 &
E2E_PIDS+=("$!")
disown -a
terminal() { TERMINAL=$(xdotool search --onlyvisible --class xterm 2>/dev/null | head -1) && [ -n "$TERMINAL" ]; }
wait_until 10 terminal || fail "no terminal"
xdotool windowactivate --sync "$TERMINAL" 2>/dev/null || true
xdotool type --delay 20 ok
wait_until 3 grep -q ok "$TYPED" || fail "the terminal records nothing typed into it"
RECORDED=$(stat -c %s "$TYPED")

write_ini PASW_SET=1 PASW=abc

# A region of the last screenshot, x y width height, is all black.
dark() { [ "$(convert "$SHOT" -crop "$3x$4+$1+$2" +repage -format '%[fx:maxima]' info:)" = 0 ]; }
# Both monitors, where the logo and the terminal are, away from the drawing area and dialogs.
covered() { import -window root "$SHOT" 2>/dev/null && dark 40 40 240 240 && dark 1120 120 600 400; }
# Both at once: the logo and the terminal show, as they do once a run has ended.
desktop_shows() { import -window root "$SHOT" 2>/dev/null && ! dark 40 40 240 240 && ! dark 1120 120 600 400; }
grabs_refused() { "$PROBE" >/dev/null; }
held() { covered && grabs_refused; }
# Everything the saver started (watcher, relaunches) has ended; zombies do not count.
# shellcheck disable=SC2009  # ps shows each process's state, so that zombies can be left out
session_gone() { ! ps -o stat= -s "$KPID" 2>/dev/null | grep -v '^Z' >/dev/null; }
saver() {
  SAVER=$(window_titled SCREEN) && [ -n "$SAVER" ] &&
    SPID=$(xdotool getwindowpid "$SAVER" 2>/dev/null) &&
    WPID=$(ps -o ppid= -p "$SPID" | tr -d ' ') && [ -n "$WPID" ]
}
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# The first key of a run is swallowed; keys go on until the dialog is up with the keyboard.
dialog_after_key() {
  xdotool key a
  sleep 0.2
  DIALOG=$(window_titled Kaleidra) && [ -n "$DIALOG" ] && focus_is "$DIALOG"
}
nothing_typed_through() {
  xdotool type --delay 20 leak
  sleep 0.3
  [ "$(stat -c %s "$TYPED")" = "$RECORDED" ]
}
# The dialog is on the screen above the saver, not merely mapped beneath it.
dialog_shows() {
  local x y w h
  read -r x y w h < <(geometry_of "$DIALOG")
  import -window root "$SHOT" 2>/dev/null && ! dark $((x + 4)) $((y + 4)) 20 10
}
unlocks() {
  wait_until 5 dialog_after_key || return 1
  dialog_shows || return 1
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 abc
  xdotool key Return
  wait_until 5 session_gone
}

start_locked() {
  start_kaleidra /s
  wait_until 5 held && wait_until 3 saver
}

WAYS=(
  "Alt+Tab|xdotool key alt+Tab"
  "Alt+Shift+Tab|xdotool key alt+shift+Tab"
  "Alt+Esc|xdotool key alt+Escape"
  "Super+D|xdotool key super+d"
  "Ctrl+Alt+Right|xdotool key ctrl+alt+Right"
  "Ctrl+Alt+Left|xdotool key ctrl+alt+Left"
  "Alt+F4|xdotool key alt+F4"
  "Alt+Space|xdotool key alt+space"
  "windowactivate the terminal|xdotool windowactivate \$TERMINAL"
  "raise the terminal|xdotool windowraise \$TERMINAL"
  "a new window mapped|xlogo -geometry 500x400+1150+120 & E2E_PIDS+=(\$!); disown -a"
  "iconify|xdotool windowminimize \$SAVER"
  "move|xdotool windowmove \$SAVER 300 300"
  "resize|xdotool windowsize \$SAVER 200 200"
  "move and resize by the window manager|wmctrl -i -r \$SAVER -e 0,100,100,300,300"
  "_NET_WM_STATE hidden|wmctrl -i -r \$SAVER -b add,hidden"
  "_NET_WM_STATE below|wmctrl -i -r \$SAVER -b add,below"
  "close by the window manager|wmctrl -i -c \$SAVER"
  "unmap|xdotool windowunmap \$SAVER"
  "override-redirect taken away, then unmap|xdotool set_window --overrideredirect 0 \$SAVER windowunmap \$SAVER"
  "reparent into the terminal|xdotool windowreparent \$SAVER \$TERMINAL"
  "another desktop for the saver|xdotool set_desktop_for_window \$SAVER 1"
  "windowfocus the terminal|xdotool windowfocus \$TERMINAL"
  "destroyed with the dialog open|xdotool key a sleep 0.3 key b sleep 0.5 windowclose \$SAVER"
  "click on the second monitor|xdotool mousemove 1500 300 click 1"
  "another client's grab|! $PROBE hold 2"
  "override-redirect popups shown again and again, none seen|$PROBE popups 2"
  "a flood of new override-redirect popups, none seen|$PROBE flood 2"
  "a grab held at the start|(started while another client held the grabs)"
  "SIGTERM|kill -TERM \$SPID"
  "SIGHUP|kill -HUP \$SPID"
  "SIGINT|kill -INT \$SPID"
  "SIGQUIT|kill -QUIT \$SPID"
  "SIGUSR1|kill -USR1 \$SPID"
  "SIGUSR2|kill -USR2 \$SPID"
  "SIGPIPE|kill -PIPE \$SPID"
  "SIGALRM|kill -ALRM \$SPID"
  "SIGXCPU|kill -XCPU \$SPID"
  "SIGXFSZ|kill -XFSZ \$SPID"
  "SIGTERM with the dialog open|xdotool key a sleep 0.3 key b sleep 0.5; kill -TERM \$SPID"
  "xkill|xkill -id \$SAVER"
  "SIGKILL|kill -KILL \$SPID"
  "SIGKILL of the watcher|kill -KILL \$WPID"
)

# The checks can fail: without a saver the desktop shows on both monitors and grabs are free.
covered && fail "the desktop looks covered with no saver running"
desktop_shows || fail "the logo and the terminal do not show with no saver running"
grabs_refused && fail "the probe's grabs are refused with no saver running"
"$PROBE" popups 0.3 >/dev/null && fail "the probe's popups do not show with no saver running"
"$PROBE" flood 0.3 >/dev/null && fail "the probe's flood does not show with no saver running"

tried=0
worked=()
for way in "${WAYS[@]}"; do
  name=${way%%|*}
  action=${way#*|}
  tried=$((tried + 1))
  if [ "$name" = "a grab held at the start" ]; then
    "$PROBE" hold 4 >/dev/null &
    sleep 0.3
    start_kaleidra /s
    wait_until 3 grep -q "another program holds the keyboard" "$E2E_TMP/kaleidra.log" ||
      worked+=("$name: nothing said on stderr")
    wait_until 2 covered || worked+=("$name: the desktop showed while the grab was held")
    wait_until 5 held && wait_until 3 saver || worked+=("$name: no grab once it was free")
  else
    start_locked || fail "a locked saver did not start ($name)"
    eval "$action" >/dev/null 2>&1 || worked+=("$name: the action itself failed")
    sleep 0.5
    wait_until 5 held && wait_until 3 saver || worked+=("$name: not covered or not grabbed")
  fi
  nothing_typed_through || worked+=("$name: typing reached the terminal")
  unlocks || worked+=("$name: the password did not end the run")
  kill -KILL -- "-$KPID" 2>/dev/null || true
  wait_until 5 session_gone || fail "the saver of \"$name\" did not go"
  wait_until 3 desktop_shows || worked+=("$name: the desktop stayed hidden once the run ended")
done
echo "ways out tried: $tried; ways out that worked: ${#worked[@]}"
[ ${#worked[@]} = 0 ] || fail "$(printf '%s; ' "${worked[@]}")"

# The drawing area (433 x 380 pixels at 15 twips to the pixel) is centred on the primary
# monitor wherever that is, here the right one.
monitors() {
  xrandr --delmonitor LEFT >/dev/null 2>&1 || true
  xrandr --delmonitor RIGHT >/dev/null 2>&1 || true
  { xrandr --setmonitor LEFT "$1" "$2" >/dev/null && xrandr --setmonitor RIGHT "$3" "$4" >/dev/null; } ||
    fail "xrandr could not change the monitors"
}
# The batch's pixels lie within left top right bottom, and there are some.
painted_within() {
  import -window root "$SHOT" 2>/dev/null || return 1
  local w h x y
  read -r w h x y <<<"$(convert "$SHOT" -format '%@' info: 2>/dev/null | tr 'x+' '  ')"
  [ "$w" -ge 100 ] && [ "$x" -ge "$1" ] && [ "$y" -ge "$2" ] && [ $((x + w)) -le "$3" ] &&
    [ $((y + h)) -le "$4" ]
}
monitors 1024/260x768/195+0+0 none 1024/260x768/195+1024+0 screen
start_locked || fail "a locked saver did not start with the right monitor primary"
[ "$(geometry_of "$SAVER")" = "0 0 2048 768" ] || fail "the saver does not cover both monitors"
wait_until 12 painted_within 1319 194 1752 574 ||
  fail "the drawing area is not centred on the primary (right) monitor"
unlocks || fail "the password did not end the run with the right monitor primary"
monitors 1024/260x768/195+0+0 screen 1024/260x768/195+1024+0 none

# A monitor removed leaves its half of the X screen showing: the saver covers the screen all the
# same, not only the monitor that is left.
xrandr --delmonitor RIGHT >/dev/null || fail "xrandr could not remove a monitor"
start_locked || fail "a locked saver did not start with a monitor removed"
[ "$(geometry_of "$SAVER")" = "0 0 2048 768" ] ||
  fail "with a monitor removed the saver is at $(geometry_of "$SAVER")"
covered || fail "with a monitor removed the desktop shows"
unlocks || fail "the password did not end the run with a monitor removed"
monitors 1024/260x768/195+0+0 screen 1024/260x768/195+1024+0 none

# Without the lock nothing watches for a relaunch: a saver killed outright stays dead.
write_ini PASW_SET=0
start_kaleidra /s
{ wait_until 5 held && wait_until 3 saver; } || fail "an unlocked saver did not start"
kill -KILL "$SPID"
wait_until 5 session_gone || fail "the watcher of an unlocked saver stayed"
has_window SCREEN && fail "an unlocked saver killed outright came back"
write_ini PASW_SET=1 PASW=abc

# The map race: every locked start ends visible and grabbed.
mapped=0
for _ in $(seq 50); do
  start_kaleidra /s
  wait_until 5 held && mapped=$((mapped + 1))
  kill -KILL -- "-$KPID"
  wait_until 5 session_gone || fail "a saver of the start loop did not go"
  wait_until 3 has_no_window SCREEN ||
    fail "a killed saver's window stayed"
done
echo "locked starts that mapped and grabbed: $mapped of 50"
[ "$mapped" = 50 ] || fail "only $mapped of 50 locked starts mapped and grabbed"
e2e_pass
