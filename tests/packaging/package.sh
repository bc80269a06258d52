#!/usr/bin/env bash
# Builds the Debian package with scripts/package and checks it: the files of installed_files.txt,
# the libraries' packages among its dependencies, and no lintian error. Part of scripts/test.
# Usage: tests/packaging/package.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL (package): $*" >&2; exit 1; }

package=$("$here/../../scripts/package")
[ -f "$package" ] || fail "no package at '$package'"
case "$(basename "$package")" in
  kaleidra_2.03-1_*.deb) ;;
  *) fail "the package is named $(basename "$package")" ;;
esac

dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort >"$package.files"
diff -u "$here/installed_files.txt" "$package.files" || fail "the package's files differ"
rm -f "$package.files"

depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
# Computed from the program: the package of each library it links.
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libssl3 libxcb1; do
  grep -qxF "$library" <<<"$names" || fail "no $library in: $depends"
done

status=0
report=$(lintian --fail-on error --display-info "$package" 2>&1) || status=$?
echo "lintian:"
grep -v '^running with root' <<<"$report" || true
[ "$status" = 0 ] || fail "lintian found errors"
echo "PASS (package): $package"
