#!/usr/bin/env bash
# Runs a command on an X server of its own, on a display number Xvfb picks itself, so that runs
# side by side never collide; the server ends with the command, whose status this returns.
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/kaleidra-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
deadline=$((SECONDS + 10))
until [ -s "$dir/display" ]; do
  [ "$SECONDS" -lt "$deadline" ] || { echo "under-xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
DISPLAY=":$(cat "$dir/display")" "$@"
