#!/usr/bin/env bash
# /p: the preview becomes a child of the host's window, with the host's size, and the run ends
# when the host window is destroyed. A window id that names nothing ends the run at once.
# Usage: preview.sh KALEIDRA
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"

xlogo -geometry 152x112+40+30 &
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

kill "$HOST_PID"
expect_ends "$KPID" 5 "the host window was destroyed"

start_kaleidra /p 4194303
expect_ends "$KPID" 3 "a host window that does not exist"
e2e_pass
