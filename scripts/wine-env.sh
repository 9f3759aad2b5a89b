#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: a Wine prefix inside the
# build tree (never the user's own) and a display (Xvfb when none is given).
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$repo_root/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts and no desktop menu entries: the
# program needs none of them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export WINEARCH=win64

# Whether this machine executes 32-bit code, which Wine's i686 loader (and so
# every 32-bit Windows program) needs. Where the kernel refuses it,
# scripts/setup.sh registers an i386 emulator; this asks the loader itself.
vantrel_32bit_loader=/usr/lib/wine/wine
vantrel_runs_32bit() {
  "$vantrel_32bit_loader" --version >/dev/null 2>&1
}

# Why vantrel_runs_32bit said no, in a few words.
vantrel_32bit_refusal() {
  local said
  if [ ! -x "$vantrel_32bit_loader" ]; then
    echo "the 32-bit Wine loader $vantrel_32bit_loader is missing: scripts/setup.sh installs wine32:i386"
    return
  fi
  said=$("$vantrel_32bit_loader" --version 2>&1 >/dev/null) || true
  if [[ $said == *"format error"* ]]; then
    echo "the kernel refuses 32-bit programs and no i386 emulator is registered for them" \
      "(scripts/setup.sh registers one; its output says why it could not)"
  else
    echo "${said:-the 32-bit Wine loader does not start}"
  fi
}

# The loader that starts Windows programs. Debian's `wine` command takes the
# 32-bit loader whenever wine32 is installed, which hands 64-bit programs on
# to wine64; where 32-bit code runs only through an emulator, that detour
# costs every start. So wine64 starts every program: it hands a 32-bit one
# on to the 32-bit loader beside it.
if [ -x /usr/lib/wine/wine64 ]; then
  vantrel_wine=/usr/lib/wine/wine64
  export WINELOADER=$vantrel_wine
else
  vantrel_wine=$(command -v wine || echo wine)
fi
wine() { "$vantrel_wine" "$@"; }

vantrel_start_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  # Xvfb picks a free display itself and writes its number once it serves
  # it, so runners started side by side never share or race for one.
  local said
  said=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$said" >/dev/null 2>&1 &
  VANTREL_XVFB_PID=$!
  for _ in $(seq 300); do
    [ -s "$said" ] && break
    kill -0 "$VANTREL_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$said" ]; then
    rm -f "$said"
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$said")"
  rm -f "$said"
}

vantrel_stop_xvfb() {
  if [ -n "${VANTREL_XVFB_PID:-}" ]; then
    kill "$VANTREL_XVFB_PID" 2>/dev/null || true
    wait "$VANTREL_XVFB_PID" 2>/dev/null || true
    unset VANTREL_XVFB_PID DISPLAY
  fi
}

# Creates the prefix once: unmanaged windows, Arial and friends mapped onto the Liberation fonts,
# and a real Windows hosts file for the end-to-end tests.
vantrel_init_prefix() {
  [ -f "$WINEPREFIX/.vantrel-ready" ] && return 0
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
  local reg
  reg=$(mktemp --suffix=.reg)
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Times New Roman"="Liberation Serif"
"Courier New"="Liberation Mono"

; Xvfb has no window manager: let Wine draw the frames itself instead of
; waiting for a manager to map and unmap every window.
[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
  wine regedit /S "$reg" >/dev/null 2>&1 || true
  rm -f "$reg"
  wineserver -w
  touch "$WINEPREFIX/.vantrel-ready"
}

# Starts a Windows build of Vantrel, waits for its main window, saves a
# screenshot of the screen to $2 (when given), then closes the program as
# Windows would (its window gets the close command) and waits for its end.
# Fails, saying why, when the window never shows or the program does not end
# by itself with status 0. Needs the display and the prefix set up.
vantrel_show_then_close() {
  local exe=$1 shot=${2:-} app status=0 shown=
  wine "$exe" &
  app=$!
  # Bounds, not expectations: through an i386 emulator a start takes seconds.
  for _ in $(seq 1200); do
    if xdotool search --name "^Vantrel V" >/dev/null 2>&1; then
      shown=1
      break
    fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$shown" ]; then
    echo "$exe showed no main window" >&2
    wineserver -k 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    return 1
  fi
  sleep 1  # the first paint
  [ -z "$shot" ] || import -window root "$shot"
  # taskkill without /f posts WM_CLOSE to the program's top-level windows.
  wine taskkill /im "${exe##*/}" >/dev/null 2>&1 || true
  for _ in $(seq 600); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app" 2>/dev/null; then
    echo "$exe did not close within a minute of the close command; ending it" >&2
    wineserver -k 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    return 1
  fi
  wait "$app" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$exe ended with status $status after the close command" >&2
    return 1
  fi
}
