#!/usr/bin/env bash
# /s at the desktop scales users set (LogPixels 96, 144 and 192): a black, topmost "SCREEN" over
# every pixel of the screen, with windows in two corners hidden; the first batch equal to
# kaleidra-render's, stretched by the scale factor, in a drawing area centred on the screen; the
# unlock dialog centred; a key that ends an unlocked run. (Wine hands no other process the
# pointer's picture: win32_forms_test checks it is invisible.)
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

work=$(mktemp -d)
desktop='HKCU\Control Panel\Desktop'
password=pw
read -r width height < <(screen_size)

# Wine reads LogPixels when its server starts.
dpi_reported() {
  timeout 30 "$WINE" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || true
  restart_wine
  tool screen | grep -qx "dpi $1"
}
saver_cleanup() {
  e2e_cleanup
  timeout 30 "$WINE" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  restart_wine
  rm -rf "$work"
}
trap saver_cleanup EXIT

# Something bright in two corners, for a cover that misses a part of the screen to show.
xlogo -geometry 120x120+0+0 >/dev/null 2>&1 &
e2e_pids+=($!)
xlogo -geometry "120x120+$((width - 120))+$((height - 120))" >/dev/null 2>&1 &
e2e_pids+=($!)

"$RENDER" --png "$work/batch.png" || fail "kaleidra-render failed"

# The drawing area at a scale: the batch's 433 x 380 pixels times dpi / 96, at the corner that
# centres 6500 x 5700 twips on the screen, each rounded half to even (as python3's round does).
area_of() {
  python3 -c "
tpp = 1440 / $1
print(round(433 * 15 / tpp), round(380 * 15 / tpp),
      round(($width * tpp - 6500) / 2 / tpp), round(($height * tpp - 5700) / 2 / tpp))"
}

# Prints how many pixels of the area differ from the stretched batch, and whether everything
# around it is black: "<differing> <lit around>".
compare_screen() {
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "${aw}x$ah+$ax+$ay" +repage "$work/area.png"
  local differ lit
  differ=$(compare -metric AE "$work/area.png" "$work/expected.png" null: 2>&1) || true
  lit=$(convert "$work/screen.png" -fill black -draw "rectangle $ax,$ay $((ax + aw - 1)),$((ay + ah - 1))" \
    -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  echo "$differ $lit"
}
shows_batch() { [ "$(compare_screen)" = "0 0" ]; }
saver_topmost() { tool info SCREEN | grep -qx "topmost 1"; }

for dpi in 96 144 192; do
  wait_until 60 dpi_reported "$dpi" || fail "Wine does not report $dpi dpi: $(tool screen)"
  read -r aw ah ax ay < <(area_of "$dpi")
  convert "$work/batch.png" ppm:- | python3 "$(dirname "$0")/../../e2e/stretch-nearest.py" "$aw" "$ah" |
    convert ppm:- "$work/expected.png"
  # The checks can fail: before the saver the corners show and the area holds no batch.
  shows_batch && fail "at $dpi dpi the screen looks like the saver's before it started"

  store_reset
  [ "$dpi" = 96 ] || { store_set PASW_SET 1 && store_set PASW "$password"; }
  start_scr /s
  saver=$started
  started_ms=$(now_ms)
  wait_window SCREEN 20 || fail "no window SCREEN at $dpi dpi"
  # The window exists from its load on; it is made topmost only as the last step of the set-up.
  wait_until 5 saver_topmost || fail "SCREEN is not topmost at $dpi dpi"
  info=$(tool info SCREEN)
  grep -qx "rect 0 0 $width $height" <<<"$info" || fail "SCREEN does not cover the screen at $dpi dpi: $info"

  # The first batch comes after 7 s and the second after 14 s.
  until_second=$(((14000 - ($(now_ms) - started_ms)) / 1000))
  if ! wait_until "$until_second" shows_batch; then
    cp "$work/screen.png" "$ARTIFACTS/saver-$dpi-screen.png" 2>/dev/null || true
    read -r differ lit < <(compare_screen)
    fail "at $dpi dpi $differ pixels of the ${aw}x$ah area at $ax,$ay differ from batch 1; lit around it: $lit"
  fi
  pass "at $dpi dpi SCREEN covers the ${width}x$height screen and batch 1 fills the ${aw}x$ah area at $ax,$ay"

  if [ "$dpi" = 96 ]; then
    # A part of the area painted again, as the system asks after an uncover, shows the batch's
    # own pixels there.
    tool repaint SCREEN || fail "no picture box on SCREEN to paint again"
    wait_until 3 shows_batch || fail "the middle of the area painted again differs from batch 1"
    pass "a part of the area painted again on the system's request shows the batch"
    xdotool key x
    wait_exit "$saver" 10 || fail "a key did not end the run"
    pass "a key ends the run"
    continue
  fi
  bring_up_unlock_dialog
  read -r _ l t r b < <(tool info Kaleidra | grep '^rect')
  dx=$((l + r - width))
  dy=$((t + b - height))
  if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
    fail "at $dpi dpi the unlock dialog $l $t $r $b is not centred on the ${width}x$height screen"
  fi
  xdotool key --delay 20 BackSpace BackSpace BackSpace
  xdotool type --delay 30 "$password"
  xdotool key Return
  wait_exit "$saver" 10 || fail "the password did not end the run at $dpi dpi"
  pass "at $dpi dpi the unlock dialog is centred, $((r - l))x$((b - t))"
done
