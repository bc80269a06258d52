#!/usr/bin/env bash
# /s: the saver covers the screen, its first batch is kaleidra-render's batch 1 pixel for pixel,
# and after the first timer event keys that type nothing and a single drag move end nothing, while
# one key ends it without a relaunch.
# Usage: saver.sh KALEIDRA KALEIDRA_RENDER
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
RENDER=$2

start_kaleidra /s
saver=$(expect_window SCREEN)
[ "$(geometry_of "$saver")" = "0 0 1024 768" ] || fail "saver at $(geometry_of "$saver")"
[ "$(ini_value SENTAKU_COLORN)" = 16711680 ] || fail "first start stored no colour"

"$RENDER" --png "$E2E_TMP/batch1.png"
# 6500 x 5700 twips at 15 twips to the pixel, centred on 1024 x 768. The first batch comes 7 s
# after the start, the second 7 s later.
batch1_shown() { [ "$(area_pixels_differing "$E2E_TMP/batch1.png")" = 0 ]; }
if ! wait_until 12 batch1_shown; then
  differing=$(area_pixels_differing "$E2E_TMP/batch1.png")
  mkdir -p "$E2E_ARTIFACTS"
  cp "$E2E_TMP/area.png" "$E2E_ARTIFACTS/saver-area.png"
  fail "drawing area differs from batch 1 in $differing pixels"
fi
# Around the area the screen stays black.
black_around_area || fail "paint outside the drawing area"

# Keys that type nothing on Windows end nothing here either.
xdotool key Delete Tab alt+a shift Left F1 Insert
wait_until 1 not_running "$KPID" && fail "a key that types nothing ended the run"
# The run's first mouse event only records the pointer; then, button held or not, one real move
# over the drawing area is one move, and only the second would end the run.
xdotool mousemove 500 400
sleep 0.2
xdotool mousedown 1 mousemove 520 400
wait_until 1 not_running "$KPID" && fail "one move with the button held ended the run"
xdotool mouseup 1

xdotool key x
expect_ends "$KPID" 3 "a key after the first batch"
[ "$(ini_value KIDOU)" != 1 ] || fail "an unlocked saver marked a relaunch"
e2e_pass
