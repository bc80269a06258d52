#!/usr/bin/env bash
# scripts/setup against stand-ins for apt-get, dpkg-query and sudo: while another package manager
# holds a lock it asks again and then installs; a lock held past KALEIDRA_LOCK_WAIT ends it with
# a failure in bounded time; any other failure ends it at once; nothing missing asks nothing.
# Usage: setup_waits.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../../scripts/setup
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
fail() { echo "FAIL (setup_waits): $*" >&2; exit 1; }

# apt-get fails as a held lock makes it fail while $fake/locked exists, or as $fake/broken says;
# it logs each call. dpkg-query reports every package missing unless $fake/installed exists.
cat >"$fake/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE/calls"
if [ -e "$FAKE/locked" ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
  exit 100
fi
[ ! -e "$FAKE/broken" ] || { echo "E: Failed to fetch" >&2; exit 100; }
FAKE
cat >"$fake/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
[ -e "$FAKE/installed" ] && printf 'install ok installed'
FAKE
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake/apt-get" "$fake/dpkg-query" "$fake/sudo"
export FAKE=$fake PATH=$fake:$PATH

run_setup() { KALEIDRA_LOCK_WAIT=$1 timeout 60 "$setup" run >"$fake/out" 2>&1; }
calls() { if [ -e "$fake/calls" ]; then grep -c "^$1" "$fake/calls" || true; else echo 0; fi; }
reset() { rm -f "$fake/calls" "$fake/locked" "$fake/broken" "$fake/installed"; }

# A lock released after a while: asked again, then updated and installed.
reset
touch "$fake/locked"
(sleep 3 && rm -f "$fake/locked") &
run_setup 60 || { cat "$fake/out" >&2; fail "setup failed although the lock went away"; }
wait
(($(calls "-q -o DPkg::Lock::Timeout=") >= 2)) || fail "setup did not ask again: $(cat "$fake/calls")"
[ "$(calls ".* install -y")" = 1 ] || fail "setup did not install once the lock went: $(cat "$fake/calls")"
grep -q 'waiting for another package manager' "$fake/out" || fail "setup did not say why it waits"

# A lock that stays: a failure, once the wait is over.
reset
touch "$fake/locked"
started=$SECONDS
! run_setup 3 || fail "setup succeeded under a lock that stayed"
((SECONDS - started <= 10)) || fail "setup waited $((SECONDS - started)) s for a 3 s bound"
[ "$(calls ".* install")" = 0 ] || fail "setup installed under a held lock"

# Another failure is no reason to wait.
reset
touch "$fake/broken"
started=$SECONDS
! run_setup 60 || fail "setup succeeded although apt-get failed"
((SECONDS - started <= 2)) || fail "setup waited $((SECONDS - started)) s on a failure that is no lock"

# Everything there: apt is not asked at all.
reset
touch "$fake/installed"
run_setup 60 || fail "setup failed with nothing to install"
[ "$(calls "")" = 0 ] || fail "setup called apt-get with nothing missing"
echo "PASS (setup_waits)"
