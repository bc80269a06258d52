#!/usr/bin/env bash
# The hack at the desktop's display scale: the scale it reads over xcb is the device pixel ratio
# Qt gives the same display (Xft.dpi through xrdb, Qt's variables), and in the root window of a
# 2048 x 1536 screen it shows the drawing area exactly as kaleidra-render --scale paints it,
# centred, black around it, and logs nothing. On a server without RandR the scale is read all
# the same, and the connection it was read on stays usable.
# Usage: hack_scale.sh KALEIDRA KALEIDRA_RENDER SCALE_PROBE
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
E2E_SCREEN=2048x1536x24 e2e_begin "$1"
RENDER=$2
PROBE=$3

set_dpi() { printf 'Xft.dpi:\t%s\n' "$1" | xrdb -nocpp -load || fail "xrdb"; }

# Qt's device pixel ratio and the hack's scale agree at every setting the rule follows
# (display_scale.h), its edge cases included: a fractional or low Xft.dpi, the rounding policies,
# scaling turned off, screen factors by name and by place.
while read -r dpi variables; do
  set_dpi "$dpi"
  read -r -a assignments <<<"$variables"
  read -r qt ours < <(env "${assignments[@]}" "$PROBE" 2>/dev/null) || fail "the probe did not run"
  { [ -n "$qt" ] && [ "$qt" = "$ours" ]; } ||
    fail "Xft.dpi $dpi ${assignments[*]}: Qt's device pixel ratio is '$qt', the hack reads '$ours'"
done <<'CASES'
96
144
192
120
96 QT_SCALE_FACTOR=1.5
96 QT_SCALE_FACTOR=2
144 QT_SCALE_FACTOR=2
144 QT_SCREEN_SCALE_FACTORS=other=2.5
96 QT_SCREEN_SCALE_FACTORS=3;4
96 QT_FONT_DPI=192
144.5
72
72 QT_SCALE_FACTOR=2
144 QT_SCALE_FACTOR_ROUNDING_POLICY=Round
120 QT_SCALE_FACTOR_ROUNDING_POLICY=Ceil
144 QT_SCALE_FACTOR_ROUNDING_POLICY=Floor
168 QT_SCALE_FACTOR_ROUNDING_POLICY=RoundPreferFloor
144 QT_SCALE_FACTOR_ROUNDING_POLICY=Round QT_SCREEN_SCALE_FACTORS=1.5
144 QT_ENABLE_HIGHDPI_SCALING=0
144 QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=2
96 QT_ENABLE_HIGHDPI_SCALING=0 QT_SCREEN_SCALE_FACTORS=2
96 QT_SCREEN_SCALE_FACTORS=screen=2
96 QT_SCREEN_SCALE_FACTORS=3;screen=2
96 QT_SCREEN_SCALE_FACTORS=other=3;2
96 QT_SCREEN_SCALE_FACTORS=2,3
CASES

write_ini "MODE=59"
# The area at each scale: where it sits and its size, the margins in twips as the saver's.
while read -r setting scale left top width height; do
  case $setting in
    Xft.dpi=*) set_dpi "${setting#Xft.dpi=}"; variables=() ;;
    *) set_dpi 96; variables=("$setting") ;;
  esac
  "$RENDER" --mode 9 --scale "$scale" --png "$E2E_TMP/expected.png"
  [ "$(identify -format '%wx%h' "$E2E_TMP/expected.png")" = "${width}x$height" ] ||
    fail "$setting: kaleidra-render --scale $scale is not $width x $height"
  # Without XDG_RUNTIME_DIR, as xscreensaver often starts its hacks: no toolkit to warn of it.
  env -u XDG_RUNTIME_DIR "${variables[@]}" setsid "$KALEIDRA" --root >>"$E2E_TMP/kaleidra.log" 2>&1 &
  KPID=$!
  E2E_PIDS+=("$KPID")
  shows_area() {
    import -window root "$E2E_TMP/screen.png"
    convert "$E2E_TMP/screen.png" -crop "${width}x$height+$left+$top" +repage "$E2E_TMP/area.png"
    differing=$(compare -metric AE "$E2E_TMP/area.png" "$1" null: 2>&1 || true)
    [ "$differing" = 0 ]
  }
  if ! wait_until 5 shows_area "$E2E_TMP/expected.png"; then
    mkdir -p "$E2E_ARTIFACTS"
    cp "$E2E_TMP/area.png" "$E2E_ARTIFACTS/hack_scale-$scale.png"
    fail "$setting: the hack's area differs from kaleidra-render --scale $scale in $differing pixels"
  fi
  [ "$(convert "$E2E_TMP/screen.png" -fill black \
    -draw "rectangle $left,$top $((left + width - 1)),$((top + height - 1))" \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ] ||
    fail "$setting: paint outside the drawing area"
  if [ "$scale" != 1 ]; then
    # The same check fails on the batch left at 96 dpi, as an unscaled hack would show it.
    "$RENDER" --mode 9 --png "$E2E_TMP/unscaled.png"
    convert "$E2E_TMP/unscaled.png" -background black -extent "${width}x$height" \
      "$E2E_TMP/unscaled.png"
    ! shows_area "$E2E_TMP/unscaled.png" || fail "$setting: the check cannot tell the scale"
  fi
  kill -TERM "$KPID"
  expect_ends "$KPID" 3 "$setting: SIGTERM"
done <<'CASES'
Xft.dpi=96 1 807 578 433 380
Xft.dpi=144 1.5 699 483 650 570
Xft.dpi=192 2 591 388 866 760
QT_SCALE_FACTOR=1.5 1.5 699 483 650 570
QT_SCALE_FACTOR=2 2 591 388 866 760
CASES
[ ! -s "$E2E_TMP/kaleidra.log" ] || fail "the hack wrote to its log: $(head -3 "$E2E_TMP/kaleidra.log")"

# A server without RandR: the scale comes from Xft.dpi alone, and reading it leaves the
# connection open for what the program asks next (the probe fails when it does not).
kill "$E2E_XVFB"
rm "$E2E_TMP/display"
E2E_MORE_SCREENS="-extension RANDR" start_xvfb
set_dpi 144
read -r qt ours < <("$PROBE" 2>/dev/null) || fail "without RandR: the probe failed"
[ "$qt" = "$ours" ] || fail "without RandR: Qt's device pixel ratio is '$qt', the hack reads '$ours'"
e2e_pass
