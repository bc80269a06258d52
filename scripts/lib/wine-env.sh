# shellcheck shell=bash
# Sourced by the Windows test scripts. Gives every Wine command one Xvfb display, one prefix
# inside the build tree and one wineserver, and cleans them up by their process ids.
#   wine_env_start <build dir>   sets WINEPREFIX, DISPLAY, starts Xvfb and the wineserver
#   wine_env_reset               ends every program left in the prefix; the server goes on
#   wine_env_stop                ends both (also installed as an EXIT trap)

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian's wine wrapper looks for a 32-bit loader first; a 64-bit build needs only wine64.
export WINELOADER=/usr/lib/wine/wine64
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
WINE_SCREEN=${WINE_SCREEN:-1024x768x24}

wine_xvfb_pid=
wine_server_pid=

wine_free_display() {
  local n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  return 1
}

wine_env_start() {
  local build=$1 n
  export WINEPREFIX=$build/wineprefix
  n=$(wine_free_display)
  Xvfb ":$n" -screen 0 "$WINE_SCREEN" -nolisten tcp -noreset >/dev/null 2>&1 &
  wine_xvfb_pid=$!
  export DISPLAY=":$n"
  trap wine_env_stop EXIT
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  # The display must exist before the first Wine command: one started without it while the
  # wineserver lives hides every later window.
  xdpyinfo >/dev/null 2>&1 || { echo "wine-env: Xvfb did not start" >&2; return 1; }
  mkdir -p "$WINEPREFIX"
  wine_server_start
  if [ ! -f "$WINEPREFIX/.kaleidra-ready" ]; then
    timeout 300 "$WINE" wineboot -i >/dev/null 2>&1 || true
    wine_env_fonts
    touch "$WINEPREFIX/.kaleidra-ready"
  fi
  wine_env_system_fonts
  timeout 60 "$WINE" wineboot -s >/dev/null 2>&1 || true
}

# Debian's Wine does not find its own data folder, so the font it draws close boxes with comes
# from fonts-wine into the prefix: without Marlett's cross a close box shows "r". Only that one:
# Wine's Tahoma has no Japanese and would turn the captions into boxes.
wine_env_system_fonts() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  [ -f "$fonts/marlett.ttf" ] && return 0
  mkdir -p "$fonts"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts/" || echo "wine-env: no Marlett from fonts-wine" >&2
}

wine_server_start() {
  "$WINESERVER" -f -p >/dev/null 2>&1 &
  wine_server_pid=$!
  # Until it listens, so that no Wine command starts a server of its own (that one would end
  # a few seconds after its last program). It listens in its working folder, which Debian's
  # Wine names at random.
  local _
  for _ in $(seq 1 200); do
    [ -S "/proc/$wine_server_pid/cwd/socket" ] && return 0
    kill -0 "$wine_server_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "wine-env: the wineserver started here does not listen; another may serve the prefix" >&2
}

wine_env_reset() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  wait "$wine_server_pid" 2>/dev/null || true
  wine_server_start
}

# The layouts name Windows' Japanese fonts; the prefix maps them to Debian's IPA fonts.
wine_env_fonts() {
  local key='HKCU\Software\Wine\Fonts\Replacements' face target
  while IFS='=' read -r face target; do
    timeout 60 "$WINE" reg add "$key" /v "$face" /t REG_SZ /d "$target" /f >/dev/null 2>&1
  done <<'FONTS'
ＭＳ Ｐ明朝=IPAPMincho
ＭＳ 明朝=IPAMincho
ＭＳ ゴシック=IPAGothic
ＭＳ Ｐゴシック=IPAPGothic
MS UI Gothic=IPAPGothic
FONTS
  # Xvfb has no window manager: Wine draws the captions and borders itself.
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}

wine_env_stop() {
  if [ -n "$wine_server_pid" ]; then
    WINEPREFIX=$WINEPREFIX "$WINESERVER" -k >/dev/null 2>&1 || true
    kill "$wine_server_pid" 2>/dev/null || true
    wait "$wine_server_pid" 2>/dev/null || true
    wine_server_pid=
  fi
  if [ -n "$wine_xvfb_pid" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null || true
    wait "$wine_xvfb_pid" 2>/dev/null || true
    wine_xvfb_pid=
  fi
}
