#!/usr/bin/env bash
# The display scale: on a 2048x1536 screen with a window in each corner, at each dpi a desktop
# can set (Xft.dpi, QT_SCALE_FACTOR; below 96 dpi Qt keeps its own pixels), the locked saver
# covers every pixel of the screen, its drawing area is kaleidra-render's batch 1 stretched by the
# scale and sits in the middle, and the unlock dialog is centred and keeps its size on the screen
# (twice as wide at twice the dpi).
# Usage: scale.sh KALEIDRA KALEIDRA_RENDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
RENDER=$2
E2E_SCREEN=2048x1536x24
e2e_begin "$1"
SHOT="$E2E_TMP/shot.png"

for corner in "0 0" "1848 0" "0 1336" "1848 1336"; do
  # shellcheck disable=SC2086
  python3 "$(dirname "$0")/plain-window.py" $corner 200 200 >/dev/null 2>>"$E2E_TMP/kaleidra.log" &
  E2E_PIDS+=("$!")
done
disown -a
"$RENDER" --png "$E2E_TMP/batch1.png"

# Every pixel of the last screenshot outside the rectangle x y width height is black.
black_outside() {
  [ "$(convert "$SHOT" -fill black -draw "rectangle $1,$2 $(($1 + $3 - 1)),$(($2 + $4 - 1))" \
    -format '%[fx:maxima]' info:)" = 0 ]
}
# The rectangle of the last screenshot differs from the picture in that many pixels.
differing() {
  convert "$SHOT" -crop "$3x$4+$1+$2" +repage "$E2E_TMP/area.png"
  compare -metric AE "$E2E_TMP/area.png" "$5" null: 2>&1 || true
}
painted() { import -window root "$SHOT" 2>/dev/null && [ "$(differing "$@")" = 0 ]; }
# A window's middle is the screen's, to the pixel.
centred() {
  local x y w h
  read -r x y w h < <(geometry_of "$1")
  [ $((2 * x + w - 2048)) -ge -1 ] && [ $((2 * x + w - 2048)) -le 1 ] &&
    [ $((2 * y + h - 1536)) -ge -1 ] && [ $((2 * y + h - 1536)) -le 1 ]
}

# The checks can fail: the corners show, and batch 1 at 96 dpi is not its stretched picture.
corners_show() { import -window root "$SHOT" 2>/dev/null && ! black_outside 0 0 0 0; }
wait_until 5 corners_show || fail "the corner windows do not show"
convert "$E2E_TMP/batch1.png" -sample 200% "$E2E_TMP/stretched.png"
convert "$E2E_TMP/batch1.png" -background black -extent 866x760 "$E2E_TMP/unstretched.png"
[ "$(compare -metric AE "$E2E_TMP/stretched.png" "$E2E_TMP/unstretched.png" null: 2>&1)" != 0 ] ||
  fail "the stretched batch looks like the batch"

write_ini PASW_SET=1 PASW=abc
STANDARD_WIDTH=""
# desktop setting | scale in percent | drawing area: left top width height
while read -r setting percent left top width height; do
  case $setting in
    Xft.dpi=*) printf 'Xft.dpi:\t%s\n' "${setting#Xft.dpi=}" | xrdb -nocpp -load ;;
    *) xrdb -nocpp -load /dev/null ;;
  esac
  environment=()
  [[ $setting == QT_* ]] && environment=("$setting")
  convert "$E2E_TMP/batch1.png" ppm:- | python3 "$(dirname "$0")/stretch-nearest.py" "$width" "$height" |
    convert ppm:- "$E2E_TMP/expected.png"
  # shellcheck disable=SC2068
  setsid env ${environment[@]+"${environment[@]}"} "$KALEIDRA" /s >>"$E2E_TMP/kaleidra.log" 2>&1 &
  KPID=$!
  E2E_PIDS+=("$KPID")
  disown "$KPID"
  saver=$(expect_window SCREEN)
  [ "$(geometry_of "$saver")" = "0 0 2048 1536" ] ||
    fail "$setting: saver at $(geometry_of "$saver")"
  wait_until 15 painted "$left" "$top" "$width" "$height" "$E2E_TMP/expected.png" || {
    cp "$SHOT" "$E2E_ARTIFACTS/scale-$percent.png" 2>/dev/null || true
    fail "$setting: the drawing area is not batch 1 at ${percent}% (differs in" \
      "$(differing "$left" "$top" "$width" "$height" "$E2E_TMP/expected.png") pixels)"
  }
  black_outside "$left" "$top" "$width" "$height" || fail "$setting: not all of the screen is covered"
  { [ $((2 * left + width - 2048)) -le 1 ] && [ $((2 * top + height - 1536)) -le 1 ]; } ||
    fail "$setting: the drawing area is off the middle"

  xdotool key a
  dialog() { DIALOG=$(window_titled Kaleidra) && [ -n "$DIALOG" ]; }
  wait_until 5 typing_shows_dialog || fail "$setting: no unlock dialog"
  dialog
  centred "$DIALOG" || fail "$setting: unlock dialog at $(geometry_of "$DIALOG")"
  read -r _ _ dialog_width _ < <(geometry_of "$DIALOG")
  [ -n "$STANDARD_WIDTH" ] || STANDARD_WIDTH=$dialog_width
  expected_width=$((STANDARD_WIDTH * percent / 100))
  { [ $((dialog_width - expected_width)) -ge -2 ] && [ $((dialog_width - expected_width)) -le 2 ]; } ||
    fail "$setting: unlock dialog $dialog_width wide, not about $expected_width"
  # Saver and watcher at once, so that nothing relaunches.
  kill -KILL -- "-$KPID"
  wait_until 5 has_no_window SCREEN ||
    fail "$setting: the saver stayed"
done <<'CASES'
Xft.dpi=96 100 807 578 433 380
Xft.dpi=144 150 699 483 650 570
Xft.dpi=192 200 591 388 866 760
Xft.dpi=72 100 807 578 433 380
QT_SCALE_FACTOR=1.5 150 699 483 650 570
QT_SCALE_FACTOR=2 200 591 388 866 760
CASES
e2e_pass
