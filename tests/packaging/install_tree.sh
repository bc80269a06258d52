#!/usr/bin/env bash
# cmake --install --strip of the build: exactly the files of installed_files.txt, each one what
# its user (the shell, xscreensaver, the desktop, man) expects of it.
# Usage: install_tree.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL (install_tree): $*" >&2; exit 1; }

cmake --install "$1" --prefix "$root/usr" --strip >/dev/null
found=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
diff -u "$here/installed_files.txt" - <<<"$found" || fail "the installed files differ"

usr=$root/usr
[ "$(readlink "$usr/libexec/xscreensaver/kaleidra")" = ../../bin/kaleidra ] ||
  fail "the hack is no relative link to the program"
for program in "$usr/bin/kaleidra" "$usr/libexec/xscreensaver/kaleidra"; do
  [ "$(env -u DISPLAY "$program" --version)" = "Kaleidra 2.03" ] || fail "$program does not run"
done
# The display mode hands over to kaleidra-hack wherever the tree lies; it alone talks to X here.
for program in "$usr/bin/kaleidra" "$usr/libexec/xscreensaver/kaleidra"; do
  seen=$(env -u DISPLAY "$program" -root -display :65000 2>&1 || true)
  [ "$seen" = "kaleidra: cannot connect to the X server" ] || fail "$program -root: $seen"
done
! readelf -S "$usr/bin/kaleidra" | grep -q '\.debug_' || fail "the program carries debug information"
desktop-file-validate "$usr/share/applications/kaleidra.desktop" || fail "the desktop entry"
grep -qx 'Name\[ja\]=.*設定' "$usr/share/applications/kaleidra.desktop" || fail "no Japanese name"
python3 - "$usr/share/xscreensaver/config/kaleidra.xml" <<'PY' || fail "the display mode's description"
import sys, xml.etree.ElementTree as tree
saver = tree.parse(sys.argv[1]).getroot()
assert saver.tag == "screensaver" and saver.get("name") == "kaleidra", saver.attrib
assert [c.get("arg") for c in saver.iter("command")] == ["--root"]
assert saver.find("_description").text.strip()
assert saver.find("xscreensaver-updater") is not None
choices = {s.get("id"): [o.get("arg-set") for o in s.iter("option")] for s in saver.iter("select")}
assert choices["mode"] == [None] + [f"--mode {n}" for n in range(1, 11)], choices["mode"]
assert choices["colour"][0] is None and all(a.startswith("--colour ") for a in choices["colour"][1:])
assert choices["seed-style"] == [None, "--seed-style 1", "--seed-style -1"], choices["seed-style"]
PY
for size in 16 32 48 64 128; do
  [ "$(identify -format '%wx%h' "$usr/share/icons/hicolor/${size}x$size/apps/kaleidra.png")" = "${size}x$size" ] ||
    fail "the ${size}px icon has another size"
done
man_page=$usr/share/man/man1/kaleidra.1
for page in "$man_page" "$usr/share/man/man1/kaleidra-render.1"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page $(basename "$page"): $warnings"
done
for section in OPTIONS "DISPLAY MODE" "THE LOCK" FILES; do
  grep -q "^\.SH \"\?$section" "$man_page" || fail "no $section in the manual page"
done
for key in MODE SENTAKU_COLORN SYURUI PASW_SET PASW KIDOU; do
  grep -qx "\.B $key" "$man_page" || fail "the manual page misses $key"
done
# The render tool runs without a display, and its page names every option its usage names.
usage=$(env -u DISPLAY "$usr/bin/kaleidra-render" --help) || fail "kaleidra-render does not run"
render_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$usr/share/man/man1/kaleidra-render.1")
while read -r option; do
  grep -qF -- "$option" <<<"$render_page" || fail "the manual page of kaleidra-render misses $option"
done < <(grep -o -- '--[a-z-]*' <<<"$usage" | sort -u)
echo "PASS (install_tree)"
