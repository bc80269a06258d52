#!/usr/bin/env bash
# /c with a settings store that refuses writes: a file-size limit (a full disk, without the
# privileges a small file system needs), a directory in the settings file's place, and a
# settings folder the user may not write. Each time "登録" shows its message titled "エラー", the
# program lives on and the store keeps everything it had; once the fault is mended, "登録" stores
# the text that stayed in the box. A refused tick of "ﾊﾟｽﾜｰﾄﾞによる保護" shows the message too.
# Then the store's lock held by another process: /s still covers the screen and /c still opens
# within a couple of seconds, their writes refused and the store unchanged.
# Usage: store-refused.sh KALEIDRA
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"
e2e_begin "$1"
mkdir -p "$E2E_ARTIFACTS"
FOLDER=$XDG_CONFIG_HOME/Kaleidra
# Plain ASCII: xdotool types letters outside the keyboard map by remapping a key, which now and
# then loses one.
TYPED="new pass 2"

# Root writes into any folder: as root the program runs as nobody, which a read-only folder stops.
as_user=()
if [ "$(id -u)" = 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$E2E_TMP"
  chown -R 65534:65534 "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
fi
give_to_user() { if [ "$(id -u)" = 0 ]; then chown -R 65534:65534 "$@"; fi; }

# A store the dialog opens on without writing anything. The lock switch is missing, so that its
# tick is a change too.
write_store() {
  write_ini MODE=51 KIDOU=0 SENTAKU_COLORN=16711680 PASW=old "$@"
  give_to_user "$INI"
  cp "$INI" "$E2E_TMP/stored.ini"
}

# Each fault: make_<fault> breaks the store (and may set a `limit` to start the program under),
# kept_<fault> says whether what was stored is all still there, and mend_<fault> mends the
# store, or fails when the fault lasts for the process's life.
make_size_limit() {
  # 1020 bytes against a limit of 1024: neither a verifier in place of "old" nor a new line fits.
  write_store "; $(printf '%*s' 958 '' | tr ' ' '.')"
  # shellcheck disable=SC2016  # the inner shell expands $0 and $@, to the command it runs
  limit=(bash -c 'ulimit -f 1; exec "$0" "$@"')
}
kept_size_limit() { cmp -s "$INI" "$E2E_TMP/stored.ini"; }
mend_size_limit() { return 1; }

make_directory() {
  rm -f "$INI"
  mkdir "$INI"
  echo mine >"$INI/kept"
  give_to_user "$INI"
}
kept_directory() { [ "$(cat "$INI/kept")" = mine ]; }
mend_directory() { rm -r "$INI"; }

make_read_only() {
  write_store
  chmod 500 "$FOLDER"
}
kept_read_only() { cmp -s "$INI" "$E2E_TMP/stored.ini"; }
mend_read_only() { chmod 700 "$FOLDER"; }

dismiss_message() {
  local box
  box=$(expect_window エラー)
  import -window root "$E2E_ARTIFACTS/store-refused-$1.png"
  xdotool windowfocus "$box" key Return 2>/dev/null || true
  wait_until 3 has_no_window エラー ||
    fail "$1: the message box stayed"
}

for fault in size_limit directory read_only; do
  limit=()
  "make_$fault"
  "${as_user[@]}" "${limit[@]}" "$KALEIDRA" /c >>"$E2E_TMP/kaleidra.log" 2>&1 &
  KPID=$!
  E2E_PIDS+=("$KPID")
  form2=$(expect_window 設定)
  has_window エラー && fail "$fault: a message on opening"

  click_at "$form2" 100 190   # Text2
  xdotool type --delay 20 "$TYPED"
  click_at "$form2" 240 188   # Command5 "登録"
  dismiss_message "$fault-register"
  running "$KPID" || fail "$fault: the refused write ended the program"
  "kept_$fault" || fail "$fault: the store lost what it had"
  click_at "$form2" 14 160    # Check1 "ﾊﾟｽﾜｰﾄﾞによる保護"
  dismiss_message "$fault-check-box"
  "kept_$fault" || fail "$fault: the store lost what it had"

  if "mend_$fault"; then
    click_at "$form2" 240 188
    wait_until 5 bash -c "grep -q '^PASW=\\\$pbkdf2-sha256\\\$' '$INI'" ||
      fail "$fault: after mending, 登録 stored PASW=$(ini_value PASW)"
    python3 "$(dirname "$0")/verifier_matches.py" "$TYPED" "$(ini_value PASW)" ||
      fail "$fault: the stored verifier is not the typed password's"
    has_window エラー && fail "$fault: a message after mending"
  fi
  click_at "$form2" 340 188   # Command6 "終了"
  expect_ends "$KPID" 3 "$fault: 終了"
  rm -rf "$INI"
done

# Held by another process for longer than the test: a writer that waited for it would never show.
touch "$INI.lock"
give_to_user "$INI.lock"
setsid flock "$INI.lock" sleep 300 &
E2E_PIDS+=("$!")
wait_until 3 bash -c "! flock -n '$INI.lock' true" || fail "the store's lock could not be taken"
# A first start stores its colour: with the lock held that write is refused.
"${as_user[@]}" "$KALEIDRA" /s >>"$E2E_TMP/kaleidra.log" 2>&1 &
KPID=$!
E2E_PIDS+=("$KPID")
expect_window SCREEN 3 >/dev/null
[ ! -e "$INI" ] || fail "a write went past the held lock: $(cat "$INI")"
kill "$KPID"
expect_ends "$KPID" 5 "the saver started under a held lock did not end"
"${as_user[@]}" "$KALEIDRA" /c >>"$E2E_TMP/kaleidra.log" 2>&1 &
KPID=$!
E2E_PIDS+=("$KPID")
form2=$(expect_window 設定 4)
[ ! -e "$INI" ] || fail "a write went past the held lock: $(cat "$INI")"
click_at "$form2" 340 188   # Command6 "終了"
expect_ends "$KPID" 3 "終了 under a held lock"
e2e_pass
