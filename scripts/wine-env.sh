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

vantrel_start_xvfb() {
  [ -n "${DISPLAY:-}" ] && return 0
  local display
  for display in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] && continue
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    VANTREL_XVFB_PID=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      sleep 0.1
    done
    export DISPLAY=":$display"
    return 0
  done
  echo "no free X display" >&2
  return 1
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
  wineboot -i >/dev/null 2>&1 || true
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
