#!/usr/bin/env bash
# Every window and message box under openbox, fluxbox and no window manager: its title and frame,
# the frame functions its layout gives (what _NET_WM_ALLOWED_ACTIONS lists, and that an iconify,
# maximise or close the layout has no button for leaves it as it was), its place (設定 centred by
# its frame, the version dialog flush with 設定's top and right frame edges, the message box
# centred), and the keyboard back with the window that opened a dialog once the dialog closes.
# Over a locked saver the unlock dialog and its message box go past the window manager and draw
# Windows' caption, border and close box themselves; the close boxes close them.
# Usage: frames.sh KALEIDRA (E2E_WMS="openbox none" for fewer window managers)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
SHOT="$E2E_TMP/shot.png"
mkdir -p "$E2E_ARTIFACTS"

# The window manager's frame around a client window: x y width height of its outer edges; with no
# window manager the window's own edges.
outer_of() {
  local extents l=0 r=0 t=0 b=0 x y w h
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  read -r x y w h < <(geometry_of "$1")
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
has_frame() { [ "$WM" = none ] || xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '= '; }
near() { (($1 - $2 <= 1 && $2 - $1 <= 1)); }
centred() {
  local x y w h
  read -r x y w h < <(outer_of "$1")
  near "$x" $(((1024 - w) / 2)) && near "$y" $(((768 - h) / 2))
}
expect_centred() {
  wait_until 3 has_frame "$2" || fail "$WM: $1 has no frame"
  wait_until 3 centred "$2" || fail "$WM: $1's outer edges $(outer_of "$2") are not centred"
}
expect_property() {
  xprop -id "$1" "$2" | grep -q -- "$3" || fail "$WM: $4 has $(xprop -id "$1" "$2"), not $3"
}
expect_no_action() {
  [ "$WM" = none ] && return 0
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "$2" && fail "$WM: $3 allows $2"
  return 0
}
# Fixed single border: the minimum size is the maximum size.
expect_fixed_size() {
  local hints min max
  hints=$(xprop -id "$1" WM_NORMAL_HINTS)
  min=$(sed -n 's/.*minimum size: //p' <<<"$hints")
  max=$(sed -n 's/.*maximum size: //p' <<<"$hints")
  { [ -n "$min" ] && [ "$min" = "$max" ]; } || fail "$WM: $2 is not of a fixed size: $hints"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
unmapped() { ! viewable "$1"; }
focus_is() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
size_of() { geometry_of "$1" | awk '{print $3 "x" $4}'; }

# A window of another program on which the window manager carries out every request: the proof
# that a request did something, where ours must have undone it.
start_witness() {
  xlogo -geometry 200x150+0+0 &
  E2E_PIDS+=("$!")
  disown "$!"
  wait_until 5 bash -c "xdotool search --onlyvisible --classname '^xlogo$' >/dev/null" ||
    fail "$WM: no xlogo"
  WITNESS=$(xdotool search --onlyvisible --classname '^xlogo$' | head -1)
}
witness_gone() { ! xwininfo -id "$WITNESS" >/dev/null 2>&1; }
# Gone before the next witness starts, so that the next search cannot find this one.
stop_witness() {
  kill "${E2E_PIDS[-1]}"
  wait_until 3 witness_gone || fail "$WM: xlogo outlived its end"
}
# The window manager names itself before it reads its theme and answers requests, and a window
# mapped in between may never show: it has started once a window mapped now shows, framed.
framed_witness() {
  WITNESS=$(xdotool search --onlyvisible --classname '^xlogo$' | head -1) && [ -n "$WITNESS" ] &&
    has_frame "$WITNESS"
}
frames_a_new_window() {
  xlogo -geometry 200x150+0+0 &
  E2E_PIDS+=("$!")
  disown "$!"
  if wait_until 2 framed_witness; then
    stop_witness
    return 0
  fi
  kill "${E2E_PIDS[-1]}"
  return 1
}
# The window manager carries out requests in order: once the witness's request, sent after ours,
# is done, so is ours, and what ours did (or did not) is there to see.
# An iconify request (ICCCM WM_CHANGE_STATE) iconifies the witness; our window stays mapped, or
# is mapped again at once.
expect_not_iconified() {
  [ "$WM" = none ] && return 0
  start_witness
  xdotool windowminimize "$1"
  xdotool windowminimize "$WITNESS"
  wait_until 3 unmapped "$WITNESS" || fail "$WM: an iconify request does not iconify xlogo"
  stop_witness
  wait_until 3 viewable "$1" || fail "$WM: $2 stays iconified"
}
# A maximise request maximises the witness and leaves our window at its size.
expect_not_maximised() {
  [ "$WM" = none ] && return 0
  local before witness_before
  before=$(size_of "$1")
  start_witness
  witness_before=$(size_of "$WITNESS")
  wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
  wmctrl -i -r "$WITNESS" -b add,maximized_vert,maximized_horz
  witness_maximised() { [ "$(size_of "$WITNESS")" != "$witness_before" ]; }
  wait_until 3 witness_maximised || fail "$WM: a maximise request does not maximise xlogo"
  stop_witness
  at_size() { [ "$(size_of "$1")" = "$2" ]; }
  wait_until 3 at_size "$1" "$before" ||
    fail "$WM: $2 is $(size_of "$1") after a maximise request, was $before"
}
# A close request of the window manager (the close button) closes the witness and leaves our
# window open, for the whole second our program has to answer it.
expect_not_closed() {
  [ "$WM" = none ] && return 0
  start_witness
  wmctrl -i -c "$1"
  wmctrl -i -c "$WITNESS"
  wait_until 3 witness_gone || fail "$WM: wmctrl -c closes no xlogo"
  if wait_until 1 unmapped "$1"; then fail "$WM: $2 closed by the window manager"; fi
}

# Windows' caption over a window's top, as the program draws it past the window manager: the
# active caption's blue between title and close box, the close box's cross, the title's text.
pixel() { convert "$SHOT" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
dark_pixels() {
  convert "$SHOT" -crop "$3x$4+$1+$2" +repage -threshold 30% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
drawn_caption() {
  local x y w h
  read -r x y w h < <(geometry_of "$1")
  import -window root "$SHOT"
  [ "$(pixel $((x + w - 30)) $((y + 6)))" = 3296FA ] &&
    [ "$(pixel $((x + w - 14)) $((y + 11)))" = 000000 ] &&
    (($(dark_pixels $((x + $2)) $((y + 5)) 50 14) >= 10))
}
# Pixels of a region of the shot that pass an fx test (r, g, b from 0 to 1).
count_pixels() {
  convert "$SHOT" -crop "$3x$4+$1+$2" +repage -fx "$5" -format '%[fx:int(mean*w*h+0.5)]' info:
}
green_or_red='(g - max(r, b) > 0.25) || (r - max(g, b) > 0.25)'
yellow='min(r, g) - b > 0.4'
# The message box's OK carries no picture (a theme's green tick), where its warning icon shows.
expect_plain_ok() {
  local x y w h
  read -r x y w h < <(geometry_of "$1")
  import -window root "$SHOT"
  (($(count_pixels $((x + 8)) $((y + 30)) 50 45 "$yellow") > 20)) || fail "$WM: no warning icon seen"
  (($(count_pixels $((x + w / 4)) $((y + h - 34)) $((w / 2)) 30 "$green_or_red") == 0)) ||
    fail "$WM: the message box's OK carries a picture"
}
crop_window() {
  local x y w h
  read -r x y w h < <(outer_of "$1")
  import -window root "$SHOT"
  convert "$SHOT" -crop "${w}x$h+$x+$y" +repage "$E2E_ARTIFACTS/$2"
}

# fluxbox's own style draws titles in a font without Japanese; the screenshots should show them.
mkdir -p "$HOME/.fluxbox"
echo '*.font: IPAPGothic-9' >"$HOME/.fluxbox/overlay"

for WM in ${E2E_WMS:-openbox fluxbox none}; do
  wm_pid=
  if [ "$WM" != none ]; then
    "$WM" >/dev/null 2>&1 &
    wm_pid=$!
    E2E_PIDS+=("$wm_pid")
    wait_until 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
      fail "$WM did not start"
    wait_until 10 frames_a_new_window || fail "$WM frames no window"
  fi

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
  expect_centred 設定 "$form2"
  expect_not_iconified "$form2" 設定
  expect_not_maximised "$form2" 設定
  expect_centred "設定, after the requests," "$form2"
  crop_window "$form2" "look-$WM-settings.png"

  click_at "$form2" 240 148 # Command2 "バージョン"
  version=$(expect_window "Kaleidraのﾊﾞｰｼﾞｮﾝ情報")
  expect_property "$version" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG "the version dialog"
  # Move and resize; border, title and resize handles; no menu and no buttons.
  expect_property "$version" _MOTIF_WM_HINTS "0x3, 0x6, 0xe" "the version dialog"
  [ "$WM" = fluxbox ] && expect_no_action "$version" _NET_WM_ACTION_CLOSE "the version dialog"
  wait_until 3 has_frame "$version" || fail "$WM: the version dialog has no frame"
  expect_flush_top_right outer_of "$form2" "$version" "$WM, by their frames"
  import -window root "$E2E_ARTIFACTS/frames-$WM-settings.png"
  crop_window "$version" "look-$WM-version.png"
  expect_not_iconified "$version" "the version dialog"
  expect_not_maximised "$version" "the version dialog"
  expect_not_closed "$version" "the version dialog"
  expect_flush_top_right outer_of "$form2" "$version" "$WM, after the requests"

  # OK has the keyboard; once the dialog is gone, the settings dialog has it again.
  if [ "$WM" = none ]; then xdotool windowfocus "$version"; else xdotool windowactivate "$version"; fi
  wait_until 3 focus_is "$version" || fail "$WM: the version dialog does not take the keyboard"
  focus_is "$form2" && fail "$WM: the focus check cannot tell the two dialogs apart"
  xdotool key space
  wait_until 3 bash -c "! xwininfo -id $version >/dev/null 2>&1 || ! xwininfo -id $version | grep -q IsViewable" ||
    fail "$WM: OK did not close the version dialog"
  wait_until 3 focus_is "$form2" ||
    fail "$WM: the keyboard is with $(xdotool getwindowfocus), not 設定 ($form2)"
  click_at "$form2" 340 188 # Command6 "終了"
  expect_ends "$KPID" 3 "終了 under $WM"

  # The unlock dialog over a locked saver: the first key is swallowed, the second asks.
  write_ini PASW_SET=1
  start_kaleidra /s
  saver=$(expect_window SCREEN)
  # The saver has no caption of its own (black where one would be): the check tells it apart.
  wait_until 3 viewable "$saver" || fail "$WM: the saver is not shown"
  drawn_caption "$saver" 0 && fail "$WM: a bare saver passes for a drawn caption"
  xdotool key a
  sleep 0.3
  xdotool key b
  unlock=$(expect_window Kaleidra)
  expect_property "$unlock" _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_DIALOG "the unlock dialog"
  expect_property "$unlock" _MOTIF_WM_HINTS "0x3, 0x24, 0x1a" "the unlock dialog"
  expect_fixed_size "$unlock" "the unlock dialog"
  # Over the held screen it goes past the window manager like the saver (a frame's buttons would
  # be dead under the saver's grabs), centred by its own edges, which hold the drawn frame.
  [ "$(xwininfo -id "$unlock" | awk '/Override Redirect State/{print $4}')" = yes ] ||
    fail "$WM: the unlock dialog over a locked saver is managed by the window manager"
  centred "$unlock" || fail "$WM: the unlock dialog at $(geometry_of "$unlock") is not centred"
  # The title "Kaleidra" follows the icon.
  wait_until 3 drawn_caption "$unlock" 24 || fail "$WM: the unlock dialog has no caption of its own"
  crop_window "$unlock" "look-$WM-unlock.png"

  xdotool type --delay 20 wrong
  xdotool key Return
  box=$(expect_window エラー)
  [ "$(xwininfo -id "$box" | awk '/Override Redirect State/{print $4}')" = yes ] ||
    fail "$WM: the message box over a locked saver is managed by the window manager"
  wait_until 3 centred "$box" || fail "$WM: the message box at $(geometry_of "$box") is not centred"
  wait_until 3 drawn_caption "$box" 5 || fail "$WM: the message box has no caption of its own"
  expect_plain_ok "$box"
  crop_window "$box" "look-$WM-message.png"
  import -window root "$E2E_ARTIFACTS/frames-$WM-unlock.png"
  focus_is "$unlock" && fail "$WM: the focus check cannot tell the box from the dialog"
  # The box's close box answers OK; the dialog has the keyboard again.
  read -r bx by bw _ < <(geometry_of "$box")
  xdotool mousemove $((bx + bw - 14)) $((by + 11)) click 1
  wait_until 3 bash -c "! xwininfo -id $box 2>/dev/null | grep -q IsViewable" ||
    fail "$WM: the message box's close box did not close it"
  wait_until 3 focus_is "$unlock" || fail "$WM: after the message box the keyboard is elsewhere"
  # The dialog's close box closes it; the saver goes on, and a key brings the dialog back.
  read -r ux uy uw _ < <(geometry_of "$unlock")
  xdotool mousemove $((ux + uw - 14)) $((uy + 11)) click 1
  wait_until 3 has_no_window Kaleidra ||
    fail "$WM: the unlock dialog's close box did not close it"
  running "$KPID" || fail "$WM: the close box ended the saver"
  xdotool key c
  unlock=$(expect_window Kaleidra)
  wait_until 3 focus_is "$unlock" || fail "$WM: the unlock dialog came back without the keyboard"
  # No password is registered: the empty one unlocks.
  xdotool key Return
  expect_ends "$KPID" 3 "unlocking under $WM"

  if [ -n "$wm_pid" ]; then
    kill "$wm_pid"
    wait_until 5 not_running "$wm_pid" || kill -KILL "$wm_pid"
    # What it left on the root window would tell the next program that a window manager runs.
    xprop -root -remove _NET_SUPPORTING_WM_CHECK
    xprop -root -remove _NET_SUPPORTED
  fi
  echo "frames under $WM: ok"
done
e2e_pass
