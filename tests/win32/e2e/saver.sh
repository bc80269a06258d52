#!/usr/bin/env bash
# /s: a black, topmost "SCREEN" over the whole screen, the first batch equal to kaleidra-render's
# (Wine hands no other process the pointer's picture: win32_forms_test checks it is invisible),
# and a key that ends the run.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

store_reset
read -r width height < <(screen_size)
start_scr /s
saver=$started
wait_window SCREEN 20 || fail "no window SCREEN"
started_at=$SECONDS
# The window exists from its load on; it is made topmost only as the last step of the set-up,
# which a slow machine may not have reached yet.
for _ in $(seq 1 20); do
  info=$(tool info SCREEN)
  grep -qx "topmost 1" <<<"$info" && break
  sleep 0.25
done
grep -qx "rect 0 0 $width $height" <<<"$info" || fail "SCREEN does not cover the screen: $info"
grep -qx "topmost 1" <<<"$info" || fail "SCREEN is not topmost"
pass "SCREEN covers the ${width}x$height screen, topmost"

# The drawing area: 6500 x 5700 twips, centred, at 15 twips to the pixel.
read -r left top < <(python3 -c "
import math
r = lambda v: math.floor(v + 0.5)
print(r(($width * 15 - 6500) / 2 / 15), r(($height * 15 - 5700) / 2 / 15))")
mkdir -p "$ARTIFACTS"
work=$(mktemp -d)
"$RENDER" --png "$work/expected.png" || fail "kaleidra-render failed"
# After the first timer event (7 s) and well before the second.
sleep $((10 - (SECONDS - started_at)))
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "433x380+$left+$top" +repage "$work/area.png"
differ=$(compare -metric AE "$work/area.png" "$work/expected.png" "$work/diff.png" 2>&1)
if [ "$differ" != 0 ]; then
  cp "$work/area.png" "$ARTIFACTS/saver-area.png"
  cp "$work/expected.png" "$ARTIFACTS/saver-expected.png"
  cp "$work/diff.png" "$ARTIFACTS/saver-diff.png"
  fail "$differ pixels of the drawing area differ from batch 1"
fi
outside=$(convert "$work/screen.png" -fill black -draw "rectangle $left,$top $((left + 432)),$((top + 379))" \
  -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
[ "$outside" = 0 ] || fail "the screen around the drawing area is not black"
rm -rf "$work"
pass "batch 1 in the centred drawing area equals kaleidra-render's, pixel for pixel"

xdotool key x
wait_exit "$saver" 10 || fail "a key did not end the run"
pass "a key ends the run"
