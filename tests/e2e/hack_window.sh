#!/usr/bin/env bash
# --window-id: the batches in a window of our own, batch 2 seven seconds after batch 1; the still
# preview picture stretched over a window smaller than the drawing area; the run ends when its
# window is destroyed. A window that does not exist ends the run with a message. -window: a
# window of the hack's own, which the window manager's close ends, the standard options taken,
# -visual DirectColor.
# --root on screens of depth 15 and 30; -install on an 8-bit screen; -display on a second screen.
# Usage: hack_window.sh KALEIDRA KALEIDRA_RENDER PREVIEW_BMP
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
RENDER=$2
PREVIEW=$3

start_window() {
  # A window that paints nothing itself, so only the hack's pixels show in it.
  python3 "$(dirname "$0")/plain-window.py" "$@" >"$E2E_TMP/window" 2>>"$E2E_TMP/kaleidra.log" &
  WINDOW_PID=$!
  E2E_PIDS+=("$WINDOW_PID")
  wait_until 5 test -s "$E2E_TMP/window" || fail "no window of our own"
  WINDOW=$(cat "$E2E_TMP/window")
  : >"$E2E_TMP/window"
}

shows() {  # shows EXPECTED.png X Y: the screen at X, Y holds exactly that picture
  local size
  size=$(identify -format '%wx%h' "$1")
  import -window root "$E2E_TMP/screen.png"
  convert "$E2E_TMP/screen.png" -crop "$size+$2+$3" +repage "$E2E_TMP/seen.png"
  differing=$(compare -metric AE "$E2E_TMP/seen.png" "$1" null: 2>&1 || true)
  [ "$differing" = 0 ]
}
expect_shows() {
  if ! wait_until "$4" shows "$1" "$2" "$3"; then
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_TMP/seen.png" "$E2E_ARTIFACTS/hack_window-$5.png"
    fail "$5 differs in $differing pixels"
  fi
}

write_ini "MODE=54"
"$RENDER" --mode 4 --png "$E2E_TMP/batch1.png"
"$RENDER" --mode 4 --batches 2 --png "$E2E_TMP/batch2.png"

# 500 x 420 at 100, 50: the area's margins are (7500 - 6500) / 2 and (6300 - 5700) / 2 twips.
start_window 100 50 500 420
start_kaleidra --window-id "$WINDOW"
expect_shows "$E2E_TMP/batch1.png" 133 70 5 "batch 1"
convert "$E2E_TMP/screen.png" -crop 500x420+100+50 +repage -fill black \
  -draw "rectangle 33,20 465,399" "$E2E_TMP/margins.png"
[ "$(convert "$E2E_TMP/margins.png" -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] ||
  fail "the margins around the area are not black"
# Covered and uncovered: the Expose brings the batch back. Only an area that xterm really covered
# shows that it does.
xterm -geometry 40x10+150+100 &
XTERM_PID=$!
E2E_PIDS+=("$XTERM_PID")
batch1_hidden() { ! shows "$E2E_TMP/batch1.png" 133 70; }
wait_until 5 batch1_hidden || fail "xterm never covered the drawing area"
kill "$XTERM_PID"
expect_shows "$E2E_TMP/batch1.png" 133 70 3 "batch 1 after an Expose"
expect_shows "$E2E_TMP/batch2.png" 133 70 9 "batch 2"
kill "$WINDOW_PID"
expect_ends "$KPID" 5 "its window was destroyed"

# A preview pane smaller than the area, named the way xscreensaver-settings names its own.
start_window 40 30 152 112
start_kaleidra --root --window-id "$(printf '0x%X' "$WINDOW")"
convert "$PREVIEW" -sample '152x112!' "$E2E_TMP/still.png"
expect_shows "$E2E_TMP/still.png" 40 30 5 "the still picture"
kill -TERM "$KPID"
expect_ends "$KPID" 3 "SIGTERM"
wait "$KPID" || fail "SIGTERM ended the hack with status $?"

start_kaleidra --window-id 0x1fffff0
expect_ends "$KPID" 3 "a window that does not exist"
grep -q "kaleidra: no window 0x1fffff0" "$E2E_TMP/kaleidra.log" || fail "no message for the window"

# Every hack's options; an unknown one ends the run before it opens anything.
status=0
"$KALEIDRA" -window -bogus 2>"$E2E_TMP/bogus" || status=$?
{ [ "$status" = 1 ] && grep -qx "kaleidra: unknown option -bogus" "$E2E_TMP/bogus"; } ||
  fail "-bogus: status $status, $(head -1 "$E2E_TMP/bogus")"
start_window_manager
: >"$E2E_TMP/kaleidra.log"
start_kaleidra -window -no-fps -delay 20000 -nice 10 -pair -mono -visual nosuch
OWN=$(expect_window Kaleidra 5)
read -r own_x own_y own_w own_h < <(geometry_of "$OWN")
[ "$own_w x $own_h" = "433 x 380" ] || fail "its own window is $own_w x $own_h"
expect_shows "$E2E_TMP/batch1.png" "$own_x" "$own_y" 5 "batch 1 in its own window"
grep -qx 'kaleidra: no visual "nosuch" on this screen; the default one instead' \
  "$E2E_TMP/kaleidra.log" || fail "no word of the unknown visual"
wmctrl -c Kaleidra || fail "wmctrl found no window to close"
expect_ends "$KPID" 3 "the window manager's close"

# -visual acts: a DirectColor window of its own, whose colormap makes it show batch 1 exactly.
start_kaleidra -window -visual DirectColor
OWN=$(expect_window Kaleidra 5)
xwininfo -id "$OWN" | grep -q 'Visual Class: DirectColor' || fail "-visual: not a DirectColor window"
own_is_batch1() {
  import -window "$OWN" "$E2E_TMP/own.png"
  differing=$(compare -metric AE "$E2E_TMP/own.png" "$E2E_TMP/batch1.png" null: 2>&1 || true)
  [ "$differing" = 0 ]
}
wait_until 5 own_is_batch1 || fail "-visual: its window differs from batch 1 in $differing pixels"
kill -TERM "$KPID"
expect_ends "$KPID" 3 "-visual: SIGTERM"

# The root window of screens of other depths; the pixels of both keep every colour of the batch.
area_is_batch1() { [ "$(area_pixels_differing "$E2E_TMP/batch1.png")" = 0 ]; }
# At 15 bits with -fps: the batch rate in the corner, in the margin; at 30 without: no text.
for depth in 15 30; do
  kill "$E2E_XVFB"
  rm "$E2E_TMP/display"
  E2E_SCREEN=1024x768x$depth start_xvfb
  rate=()
  [ "$depth" = 15 ] && rate=(-fps)
  start_kaleidra --root "${rate[@]}"
  if ! wait_until 5 area_is_batch1; then
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_TMP/area.png" "$E2E_ARTIFACTS/hack_window-depth$depth.png"
    fail "depth $depth: the area differs from batch 1"
  fi
  corner_lit=$(convert "$E2E_TMP/screen.png" -crop 300x16+0+752 -format '%[fx:maxima.r]' info:)
  if [ -n "${rate[*]}" ]; then
    [ "$corner_lit" != 0 ] || fail "-fps shows no batch rate"
  else
    black_around_area || fail "depth $depth: paint outside the drawing area"
  fi
  kill -TERM "$KPID"
  expect_ends "$KPID" 3 "depth $depth: SIGTERM"
done
# An 8-bit screen, -install: its own window with a colormap of its own, installed, which shows
# batch 1 exactly (read through that colormap).
kill "$E2E_XVFB"
rm "$E2E_TMP/display"
E2E_SCREEN=1024x768x8 start_xvfb
start_kaleidra -window -visual PseudoColor -install
OWN=$(expect_window Kaleidra 5)
xwininfo -id "$OWN" | grep -q 'Colormap: .*(installed)' || fail "-install: no colormap installed"
wait_until 5 own_is_batch1 || fail "-install: its window differs from batch 1 in $differing pixels"
kill -TERM "$KPID"
expect_ends "$KPID" 3 "-install: SIGTERM"
# The second screen of a display (":N.1"): a window of its own there, made on that screen's root
# with that screen's visual, and batch 1 in it.
kill "$E2E_XVFB"
rm "$E2E_TMP/display"
E2E_MORE_SCREENS="-screen 1 800x600x24" start_xvfb
start_kaleidra -window -display "$DISPLAY.1"
on_second() { OWN=$(xwininfo -display "$DISPLAY.1" -name Kaleidra 2>/dev/null | awk '/Window id:/{print $4}') && [ -n "$OWN" ]; }
wait_until 5 on_second || fail "-display $DISPLAY.1: no window on the second screen"
# import looks for the window on its display's screen, and waits for a click where it finds none.
second_is_batch1() {
  timeout 5 import -display "$DISPLAY.1" -window "$OWN" "$E2E_TMP/own.png" &&
    differing=$(compare -metric AE "$E2E_TMP/own.png" "$E2E_TMP/batch1.png" null: 2>&1 || true) &&
    [ "$differing" = 0 ]
}
wait_until 5 second_is_batch1 || fail "-display $DISPLAY.1: its window differs from batch 1 in $differing pixels"
kill -TERM "$KPID"
expect_ends "$KPID" 3 "-display $DISPLAY.1: SIGTERM"
[ "$(grep -cv '^kaleidra: no window\|^kaleidra: no visual' "$E2E_TMP/kaleidra.log")" = 0 ] ||
  fail "the hack logged: $(head -3 "$E2E_TMP/kaleidra.log")"
e2e_pass
