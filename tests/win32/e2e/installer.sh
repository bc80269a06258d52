#!/usr/bin/env bash
# The installer, silent (/S): Kaleidra.scr in System32, an entry in "Apps & features" with every
# value it promises, the user's saver set to it (unless /KEEPSAVER), and the saver started from
# where Windows finds it. The silent uninstaller takes all of it away and gives back the saver
# the user had before, or none. Every check is first seen to fail before anything is installed.
# The zip beside it holds the same saver.
# shellcheck source=e2e-lib.bash
source "$(dirname "$0")/e2e-lib.bash"
[ -f "${SETUP:-}" ] || fail "no installer at '${SETUP:-}'"

drive_c=$WINEPREFIX/drive_c
installed_scr=$drive_c/windows/system32/Kaleidra.scr
folder="$drive_c/Program Files/Kaleidra"
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kaleidra'
DESKTOP='HKCU\Control Panel\Desktop'
SCR_PATH='C:\windows\system32\Kaleidra.scr'
UNINSTALLER='C:\Program Files\Kaleidra\Uninstall.exe'
PREVIOUS='C:\windows\system32\previous.scr'

# "TYPE DATA" of each value of a key, one a line after its name, as reg prints them.
reg_values() { timeout 30 "$WINE" reg query "$1" 2>/dev/null | tr -d '\r' | sed -n 's/^    \([^ ]*\)    \(REG_[A-Z_]*\)    /\1 \2 /p'; }
saver() { reg_values "$DESKTOP" | sed -n 's/^SCRNSAVE\.EXE REG_SZ //p'; }
set_saver() {
  if [ "$1" = - ]; then
    timeout 30 "$WINE" reg delete "$DESKTOP" /v SCRNSAVE.EXE /f >/dev/null 2>&1 || true
  else
    timeout 30 "$WINE" reg add "$DESKTOP" /v SCRNSAVE.EXE /t REG_SZ /d "$1" /f >/dev/null 2>&1
  fi
}

promised_values() {
  cat <<VALUES
DisplayName REG_SZ Kaleidra
DisplayVersion REG_SZ 2.03
Publisher REG_SZ The Kaleidra developers
DisplayIcon REG_SZ $SCR_PATH,0
UninstallString REG_SZ "$UNINSTALLER"
QuietUninstallString REG_SZ "$UNINSTALLER" /S
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
VALUES
}

# What the installer promises, one check each.
scr_installed() { cmp -s "$SCR" "$installed_scr"; }
uninstaller_installed() {
  local file
  for file in Uninstall.exe LICENSE.txt THIRD-PARTY.txt; do [ -f "$folder/$file" ] || return 1; done
}
entry_complete() {
  local values missing
  values=$(reg_values "$UNINSTALL")
  missing=$(grep -vxF -f <(echo "$values") <(promised_values)) || return 0
  echo "  the uninstall entry lacks: $missing"
  return 1
}
# "Apps & features" shows the size in KiB: at least the saver's, at most all the files'.
size_estimated() {
  local kib least most
  kib=$(reg_values "$UNINSTALL" | sed -n 's/^EstimatedSize REG_DWORD //p')
  [ -n "$kib" ] || return 1
  least=$(($(stat -c %s "$installed_scr") / 1024))
  most=$(( ($(cat "$installed_scr" "$folder"/* | wc -c) + 1023) / 1024 + 4 ))
  ((kib >= least && kib <= most)) || { echo "  EstimatedSize $((kib)) KiB, not in $least..$most"; return 1; }
}
installed_checks=(scr_installed uninstaller_installed entry_complete size_estimated)
all_hold() { local check; for check in "${installed_checks[@]}"; do "$check" || return 1; done; }
nothing_left() {
  [ ! -e "$installed_scr" ] && [ ! -e "$folder" ] &&
    ! timeout 30 "$WINE" reg query "$UNINSTALL" >/dev/null 2>&1
}
# Polls a check for up to SECONDS; on a timeout it shows what the check said last.
wait_for() {
  local seconds=$1 deadline=$((SECONDS + $1)) said
  shift
  until said=$("$@" 2>&1); do
    ((SECONDS < deadline)) || { echo "$said"; echo "  $* still fails after $seconds s"; return 1; }
    sleep 0.25
  done
}

# The zip beside the installer: the same saver, and what its read-me names.
zip=$(dirname "$SETUP")/Kaleidra-2.03.zip
[ "$(unzip -Z1 "$zip" 2>/dev/null | sort | tr '\n' ' ')" = "Kaleidra.scr LICENSE.txt README.txt THIRD-PARTY.txt " ] ||
  fail "the zip holds: $(unzip -Z1 "$zip" 2>&1 | tr '\n' ' ')"
unzip -p "$zip" Kaleidra.scr | cmp -s - "$SCR" || fail "the zip's Kaleidra.scr is not the one built"
pass "the zip holds the saver, its read-me, the licence and the notices"

# A run that failed half-way may have left an install in the prefix.
rm -rf "$installed_scr" "$folder"
timeout 30 "$WINE" reg delete "$UNINSTALL" /f >/dev/null 2>&1 || true

for check in "${installed_checks[@]}"; do
  ! "$check" >/dev/null || fail "$check holds before anything is installed"
done
"$WINE" "$SCR_PATH" /c >/dev/null 2>&1 &
e2e_pids+=("$!")
! wait_window "設定" 3 || fail "a settings dialog opened from System32 before the install"
pass "before the install every check fails"

# previous saver | installer switches | saver after the install | saver after the uninstall
while IFS='|' read -r before switches installed after; do
  [ "$installed" = Kaleidra ] && installed=$SCR_PATH
  about=" (saver before: $before, switches: ${switches:-none})"
  set_saver "$before"
  # shellcheck disable=SC2086
  timeout 120 "$WINE" "$SETUP" /S $switches >/dev/null 2>&1 || fail "the installer failed$about"
  wait_for 30 all_hold || fail "the install is not complete$about"
  ! nothing_left || fail "the uninstall's check sees nothing installed$about"
  [ "$(saver)" = "${installed#-}" ] || fail "the saver is '$(saver)' after the install$about"
  pass "the silent install puts everything in place$about"

  if [ "$installed" = "$SCR_PATH" ]; then
    # As Windows starts the chosen saver's settings: the path in SCRNSAVE.EXE, then /c.
    "$WINE" "$(saver)" /c >/dev/null 2>&1 &
    e2e_pids+=("$!")
    wait_window "設定" 20 || fail "the installed saver opened no settings dialog"
    tool close "設定" >/dev/null
    wait_no_window "設定" 10 || fail "the settings dialog did not close"
    pass "the saver Windows finds opens its settings dialog"
  fi

  timeout 120 "$WINE" "$UNINSTALLER" /S >/dev/null 2>&1 || fail "the uninstaller failed$about"
  # It goes on from a copy of itself in the temporary folder, so it is waited for by its work.
  wait_for 30 nothing_left || fail "the uninstall left something behind$about"
  [ "$(saver)" = "${after#-}" ] || fail "the saver is '$(saver)' after the uninstall$about"
  pass "the silent uninstall leaves nothing behind$about"
done <<CASES
$PREVIOUS||Kaleidra|$PREVIOUS
-||Kaleidra|-
$PREVIOUS|/KEEPSAVER|$PREVIOUS|$PREVIOUS
CASES
set_saver -

# An upgrade while a locked saver runs from System32: Windows keeps a running program's file from
# being written, and a silent install that cannot write it goes on as if it had. The older file
# goes aside, for Windows to delete at its next start; the new one takes its place, the running
# saver goes on, and when it is closed from outside it starts the new one in its place.
SESSION_MANAGER='HKLM\System\CurrentControlSet\Control\Session Manager'
pending_renames() {
  timeout 30 "$WINE" reg query "$SESSION_MANAGER" /v PendingFileRenameOperations 2>/dev/null |
    tr -d '\r' | sed -n 's/.*REG_MULTI_SZ *//p'
}
cp "$SCR" "$installed_scr"
printf 'an older build' >>"$installed_scr"
! scr_installed || fail "the older saver reads as the one built"
store_reset
store_set PASW_SET 1
store_set PASW pw
"$WINE" "$SCR_PATH" /s >/dev/null 2>&1 &
running_saver=$!
e2e_pids+=("$running_saver")
wait_window SCREEN 20 || fail "the older saver did not start from System32"
timeout 120 "$WINE" "$SETUP" /S >/dev/null 2>&1 || fail "the installer failed while a saver ran"
wait_for 30 all_hold || fail "the install over a running saver is not complete"
if ! running "$running_saver" || ! has_window SCREEN; then
  fail "the running saver did not survive the install"
fi
aside=$(pending_renames | grep -o '\\C:\\windows\\system32\\[^\\]*' | sed 's/.*\\//' | tail -1)
if [ -z "$aside" ] || [ ! -f "${installed_scr%/*}/$aside" ]; then
  fail "no older saver set aside for deletion (pending: '$(pending_renames)')"
fi
pass "an install over a running saver puts the new one in place and sets the old aside"

# The saver whose process maps the installed file, not the one set aside: its process id.
saver_of_installed_file() {
  local pid
  for pid in $(pgrep -f 'Kaleidra\.scr'); do
    [ "$pid" != "$running_saver" ] || continue
    grep -q "/windows/system32/Kaleidra\.scr$" "/proc/$pid/maps" 2>/dev/null && echo "$pid" && return
  done
  return 1
}
tool close SCREEN 0 >/dev/null || fail "no saver to close after the upgrade"
wait_exit "$running_saver" 20 || fail "the older saver did not close"
wait_until 20 saver_of_installed_file >/dev/null || fail "the older saver started no saver from the new file"
wait_window SCREEN 20 || fail "the saver started after the upgrade shows no window"
relaunched=$(saver_of_installed_file)
e2e_pids+=("$relaunched")
bring_up_unlock_dialog
xdotool type --delay 30 pw
xdotool key Return
wait_exit "$relaunched" 20 || fail "the password did not end the saver started after the upgrade"
pass "closed from outside, the older saver starts the new one, which the password ends"
timeout 120 "$WINE" "$UNINSTALLER" /S >/dev/null 2>&1 || fail "the uninstaller failed after the upgrade"
wait_for 30 nothing_left || fail "the uninstall after the upgrade left something behind"
# What Windows would do at its next start.
rm -f "${installed_scr%/*}/$aside"
timeout 30 "$WINE" reg delete "$SESSION_MANAGER" /v PendingFileRenameOperations /f >/dev/null 2>&1 || true
set_saver -
