#!/usr/bin/env bash
# /c with a settings key the user may only read: "登録" and a tick of "ﾊﾟｽﾜｰﾄﾞによる保護" each show
# their message titled "エラー" and change nothing in the store; once the key may be written
# again, "登録" stores the password that stayed in the box.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"

store_reset
store_set MODE 51
store_set KIDOU 0
store_set SENTAKU_COLORN 16711680
store_set PASW old
tool store-access read || fail "cannot make the settings key read-only"
restore_access() { tool store-access all >/dev/null; }
trap restore_access EXIT

start_scr /c
settings=$started
wait_window "設定" 20 || fail "no settings dialog"
tool info "エラー" >/dev/null && fail "a message on opening"

# Shows the message box, checks its text, and closes it with its OK button.
expect_message() {
  wait_window "エラー" 10 || fail "$2 showed no message"
  tool info "エラー" | grep -qx "text $1" || fail "$2: the message is not \"$1\""
  shot "$3"
  click "エラー" "OK"
  wait_no_window "エラー" 5 || fail "$2: the message box stayed"
}

click "設定" "#Edit"
xdotool type --delay 30 "secret"
click "設定" "登録"
expect_message "パスワードを保存できませんでした" "登録" register
[ "$(store_get PASW)" = old ] || fail "the refused 登録 changed PASW to $(store_get PASW)"
pass "a refused 登録 shows its message and keeps the stored password"

click "設定" "ﾊﾟｽﾜｰﾄﾞによる保護"
expect_message "設定を保存できませんでした" "ﾊﾟｽﾜｰﾄﾞによる保護" check-box
[ -z "$(store_get PASW_SET)" ] || fail "the refused tick stored PASW_SET $(store_get PASW_SET)"
pass "a refused tick shows its message and stores nothing"

tool store-access all || fail "cannot give the settings key back"
click "設定" "登録"
# shellcheck disable=SC2016  # a glob of the stored verifier, its dollars literal
wait_store PASW '$pbkdf2-sha256$i=600000$*$*' 20 || fail "登録 stored no verifier once it could"
python3 "$(dirname "$0")/../../e2e/verifier_matches.py" secret "$(store_get PASW)" ||
  fail "the stored verifier is not the typed password's"
tool info "エラー" >/dev/null && fail "a message once the store could be written"
pass "the password stayed in the box and is stored once the key may be written"

click "設定" "終了"
wait_exit "$settings" 10 || fail "終了 did not end the process"
