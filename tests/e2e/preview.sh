#!/usr/bin/env bash
# /p: the preview becomes a child of the host's window, with the host's size, follows the host
# when it shrinks, and the run ends when the host window is destroyed. A window id that names
# nothing ends the run at once.
# Usage: preview.sh KALEIDRA PICTURE (the stored preview picture)
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
PICTURE=$2
e2e_begin "$1"

xlogo -geometry 640x480+40+30 &
HOST_PID=$!
E2E_PIDS+=("$HOST_PID")
host_window() { HOST=$(xdotool search --onlyvisible --classname '^xlogo$' 2>/dev/null | head -1) && [ -n "$HOST" ]; }
wait_until 5 host_window || fail "no host window"

start_kaleidra /p "$HOST"
preview_inside() {
  PREVIEW=$(xwininfo -id "$HOST" -children | awk '/"Form3"/{print $1}') && [ -n "$PREVIEW" ] &&
    xwininfo -id "$PREVIEW" | grep -q 'Map State: IsViewable'
}
wait_until 5 preview_inside || fail "no preview inside the host window"
# Mapped is not yet sized and painted on a busy machine: both get a moment.
covers_host() {
  read -r px py pw ph < <(geometry_of "$PREVIEW")
  read -r hx hy hw hh < <(geometry_of "$HOST")
  [ "$px $py $pw $ph" = "$hx $hy $hw $hh" ]
}
wait_until 5 covers_host || fail "preview at $px,$py ${pw}x$ph in host $hx,$hy ${hw}x$hh"
mkdir -p "$E2E_ARTIFACTS"
# The stretched picture shows: the host's area is not one flat colour.
picture_shows() {
  import -window root "$E2E_ARTIFACTS/preview.png"
  colours=$(convert "$E2E_ARTIFACTS/preview.png" -crop "${pw}x$ph+$px+$py" -unique-colors -format '%w' info:)
  [ "$colours" -gt 2 ]
}
wait_until 5 picture_shows || fail "the preview shows $colours colours"

# The host shrinks to 320 x 240. While the program is stopped its preview cannot follow, and the
# check sees that; once it runs again the preview covers the host, and the picture shows whole.
kill -STOP "$KPID"
xdotool windowsize "$HOST" 320 240
wait_until 3 bash -c "xwininfo -id $HOST | grep -q 'Width: 320'" || fail "the host did not shrink"
covers_host && fail "a preview that cannot follow its host passes for one that does"
kill -CONT "$KPID"
wait_until 5 covers_host || fail "after the host shrank: preview ${pw}x$ph, host ${hw}x$hh"
wait_until 5 picture_shows || fail "the shrunk preview shows $colours colours"
cp "$E2E_ARTIFACTS/preview.png" "$E2E_ARTIFACTS/preview-host-shrunk.png"
# The whole picture, stretched anew, rather than the top-left quarter of the old stretch: the
# area is much nearer the one than the other (the picture is mostly black, so neither is far).
convert "$E2E_ARTIFACTS/preview.png" -crop "320x240+$px+$py" +repage "$E2E_TMP/shown.png"
convert "$PICTURE" -filter point -resize '320x240!' "$E2E_TMP/whole.png"
convert "$PICTURE" -crop 66x62+0+0 +repage -filter point -resize '320x240!' "$E2E_TMP/quarter.png"
from_whole=$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/whole.png" null: 2>&1 || true)
from_quarter=$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/quarter.png" null: 2>&1 || true)
((from_whole * 2 < from_quarter)) ||
  fail "the shrunk preview is $from_whole pixels off the picture, $from_quarter off its quarter"

kill "$HOST_PID"
expect_ends "$KPID" 5 "the host window was destroyed"

start_kaleidra /p 4194303
expect_ends "$KPID" 3 "a host window that does not exist"
e2e_pass
