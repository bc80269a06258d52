#!/usr/bin/env bash
# Under a window manager (openbox, then fluxbox) the dialogs are dialogs with the frame functions
# their layouts give and a fixed size where the border is fixed; under openbox, which tells a
# window its frame before mapping it, 設定 is centred by its frame and the version dialog is flush
# with 設定's top and right frame edges; the unlock dialog over a locked saver has no frame.
# Usage: frames.sh KALEIDRA
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

# The window manager's frame around a client window: x y width height of its outer edges.
outer_of() {
  local extents l r t b x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] || return 1
  read -r l r t b <<<"$extents"
  read -r x y w h < <(geometry_of "$1")
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
has_frame() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= '; }
near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
expect_centred() {
  local x y w h
  wait_until 3 has_frame "$2" || fail "$WM: $1 has no frame"
  read -r x y w h < <(outer_of "$2")
  near "$x" $(((1024 - w) / 2)) && near "$y" $(((768 - h) / 2)) ||
    fail "$WM: $1's frame ${w}x$h at $x,$y is not centred"
}
expect_property() {
  xprop -id "$1" "$2" | grep -q -- "$3" || fail "$WM: $4 has $(xprop -id "$1" "$2"), not $3"
}
expect_no_action() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "$2" && fail "$WM: $3 allows $2"
  return 0
}
# Fixed single border: the minimum size is the maximum size.
expect_fixed_size() {
  local hints min max
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
  [ -n "$min" ] && [ "$min" = "$max" ] || fail "$WM: $2 is not of a fixed size: $hints"
}

for WM in openbox fluxbox; do
  "$WM" >/dev/null 2>&1 &
  wm_pid=$!
  E2E_PIDS+=("$wm_pid")
  wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    fail "$WM did not start"
  # It names itself before it reads its theme and answers requests: give it a moment more.
  sleep 1

  write_ini
  start_kaleidra /c
  form2=$(expect_window 設定)
  expect_property "$form2" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG 設定
  # Move and close; border, title and menu; no resize, minimise or maximise.
  expect_property "$form2" _MOTIF_WM_HINTS "0x3, 0x24, 0x1a" 設定
  expect_fixed_size "$form2" 設定
  expect_no_action "$form2" _NET_WM_ACTION_MAXIMIZE 設定
  expect_no_action "$form2" _NET_WM_ACTION_RESIZE 設定
  [ "$WM" = fluxbox ] && expect_no_action "$form2" _NET_WM_ACTION_MINIMIZE 設定

  click_at "$form2" 240 148 # Command2 "バージョン"
  version=$(expect_window "Kaleidraのﾊﾞｰｼﾞｮﾝ情報")
  expect_property "$version" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG "the version dialog"
  # Move and resize; border, title and resize handles; no menu and no buttons.
  expect_property "$version" _MOTIF_WM_HINTS "0x3, 0x6, 0xe" "the version dialog"
  [ "$WM" = fluxbox ] && expect_no_action "$version" _NET_WM_ACTION_CLOSE "the version dialog"
  mkdir -p "$E2E_ARTIFACTS"
  import -window root "$E2E_ARTIFACTS/frames-$WM-settings.png"

  if [ "$WM" = openbox ]; then
    expect_centred 設定 "$form2"
    wait_until 3 has_frame "$version" || fail "$WM: the version dialog has no frame"
    expect_flush_top_right outer_of "$form2" "$version" "$WM, by their frames"
  fi
  click_at "$form2" 340 188 # Command6 "終了"
  expect_ends "$KPID" 3 "終了 under $WM"

  # The unlock dialog over a locked saver: the first key is swallowed, the second asks.
  write_ini PASW_SET=1
  start_kaleidra /s
  expect_window SCREEN >/dev/null
  xdotool key a
  sleep 0.3
  xdotool key b
  unlock=$(expect_window Kaleidra)
  expect_property "$unlock" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG "the unlock dialog"
  expect_property "$unlock" _MOTIF_WM_HINTS "0x3, 0x24, 0x1a" "the unlock dialog"
  expect_fixed_size "$unlock" "the unlock dialog"
  # Over the held screen it goes past the window manager like the saver (a frame's buttons would
  # be dead under the saver's grabs), centred by its own edges.
  [ "$(xwininfo -id "$unlock" | awk '/Override Redirect State/{print $4}')" = yes ] ||
    fail "$WM: the unlock dialog over a locked saver is managed by the window manager"
  read -r ux uy uw uh < <(geometry_of "$unlock")
  near "$ux" $(((1024 - uw) / 2)) && near "$uy" $(((768 - uh) / 2)) ||
    fail "$WM: the unlock dialog ${uw}x$uh at $ux,$uy is not centred"
  import -window root "$E2E_ARTIFACTS/frames-$WM-unlock.png"
  # No password is registered: the empty one unlocks.
  xdotool key Return
  expect_ends "$KPID" 3 "unlocking under $WM"

  kill "$wm_pid"
  wait_until 5 not_running "$wm_pid" || kill -KILL "$wm_pid"
  echo "frames under $WM: ok"
done
e2e_pass
