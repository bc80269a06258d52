#!/usr/bin/env bash
# Builds the Debian packages twice, in two folders of different names at once, and checks them:
# the two builds are byte for byte the same, binaries and source; the package holds the files of
# installed_files.txt; its Depends name the package of every library the programs load, the fonts
# they show and the Japanese translations of Qt's dialogs; lintian --pedantic finds nothing in the
# binaries or the source; the programs are hardened. Part of scripts/test.
# Usage: tests/packaging/package.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
fail() { echo "FAIL (package): $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kaleidra-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Half the machine each, so that the two builds together take what one would.
jobs=$(( ($(nproc) + 1) / 2 ))
build() {
  DEB_BUILD_OPTIONS="nocheck parallel=$jobs" KALEIDRA_PACKAGE_DIR=$work/$1 \
    "$root/scripts/package" >"$work/$1.path" 2>"$work/$1.log" ||
    { tail -40 "$work/$1.log" >&2; return 1; }
}
build one & first=$!
build second-folder & second=$!
wait "$first" || fail "the first build failed"
wait "$second" || fail "the second build failed"
package=$(cat "$work/one.path")
[ "$(basename "$package")" = "kaleidra_2.03_amd64.deb" ] || fail "the package is named $(basename "$package")"

for made in "$work"/one/*.deb "$work"/one/*.tar.xz; do
  cmp "$made" "$work/second-folder/$(basename "$made")" ||
    fail "$(basename "$made") differs between two builds of the same files"
done

# What cmake --install puts in place, with the manual pages compressed and the Debian documents.
expected=$( (sed 's/\.1$/.1.gz/' "$here/installed_files.txt"
  printf '%s\n' usr/share/doc/kaleidra/changelog.gz usr/share/doc/kaleidra/copyright) | sort)
found=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)
diff -u <(echo "$expected") <(echo "$found") || fail "the package's files differ"

tree=$work/tree
dpkg-deb -x "$package" "$tree"
programs=("$tree"/usr/bin/* "$tree"/usr/libexec/kaleidra/*)
[ "$(env -u DISPLAY "$tree/usr/bin/kaleidra" --version)" = "Kaleidra 2.03" ] || fail "the program does not run"

depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',|' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# Each library a program names, found where the loader finds it, and the package holding that.
library_package() {
  local path
  path=$(ldd "$1" | awk -v name="$2" '$1 == name {print $3}')
  [ -n "$path" ] || fail "$(basename "$1") needs $2, which the loader does not find"
  { dpkg -S "$path" || dpkg -S "$(realpath "$path")"; } 2>/dev/null | head -1 | cut -d: -f1
}
for program in "${programs[@]}"; do
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(library_package "$program" "$library")
    [ -n "$owner" ] || fail "no package holds $library"
    grep -qxF "$owner" <<<"$names" || fail "$(basename "$program") needs $library of $owner, not in: $depends"
  done
done
# The dialogs' face and the gothic faces they fall back to; the Japanese colour picker.
tr ',' '\n' <<<"$depends" | grep -qx ' *fonts-ipafont-gothic | fonts-japanese-gothic' ||
  fail "the Japanese fonts are no dependency: $depends"
faces=$(dpkg -L fonts-ipafont-gothic | grep -E '\.ttf$' | xargs -r fc-scan --format '%{family}\n' | tr ',' '\n')
for face in IPAPGothic IPAGothic; do
  grep -qx "$face" <<<"$faces" || fail "fonts-ipafont-gothic has no $face"
done
grep -qxF qt6-translations-l10n <<<"$names" || fail "Qt's translations are no dependency: $depends"
dpkg -L qt6-translations-l10n | grep -q '/qtbase_ja\.qm$' || fail "qt6-translations-l10n has no Japanese"

report=$(lintian --pedantic --display-info --fail-on error,warning,pedantic \
  "${package%.deb}.changes" "$(dirname "$package")/kaleidra_2.03.dsc" 2>&1) ||
  { echo "$report" >&2; fail "lintian"; }
grep -v '^running with root' <<<"$report" || true

# Bookworm's own start files (crti.o, Scrt1.o) carry no IBT/SHSTK marks, so no program linked
# there gets the note hardening-check looks for; the compiler's landing pads show the flag.
for program in "${programs[@]}"; do
  hardening-check --nocfprotection "$program" || fail "$(basename "$program") is not hardened"
  pads=$(objdump -d "$program" | grep -c endbr64)
  [ "$pads" -ge 50 ] || fail "$(basename "$program") has $pads endbr64: built without -fcf-protection"
  ! readelf -S "$program" | grep -q '\.comment' || fail "$(basename "$program") keeps .comment"
done
echo "PASS (package): $(basename "$package"), the same from two folders"
