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
# every 32-bit Windows program) needs. A kernel can have its 32-bit support
# switched off (ia32_emulation=off, or a hypervisor without it).
vantrel_32bit_loader=/usr/lib/wine/wine
vantrel_runs_32bit() {
  "$vantrel_32bit_loader" --version >/dev/null 2>&1
}

# Whether the loader is there but the kernel will not execute it: a machine
# limit, unlike a missing or broken Wine, which is a fault of the set-up.
vantrel_kernel_refuses_32bit() {
  local said
  [ -x "$vantrel_32bit_loader" ] || return 1
  said=$("$vantrel_32bit_loader" --version 2>&1 >/dev/null) || true
  [[ $said == *"format error"* ]]
}

# Why vantrel_runs_32bit said no, in a few words.
vantrel_32bit_refusal() {
  local said
  if [ ! -x "$vantrel_32bit_loader" ]; then
    echo "the 32-bit Wine loader $vantrel_32bit_loader is missing: install wine32:i386"
  elif vantrel_kernel_refuses_32bit; then
    echo "the kernel refuses 32-bit programs: its 32-bit emulation is off"
  else
    said=$("$vantrel_32bit_loader" --version 2>&1 >/dev/null) || true
    echo "${said:-the 32-bit Wine loader does not start}"
  fi
}

# The loader that starts Windows programs. Debian's `wine` command takes the
# 32-bit loader whenever wine32 is installed (it hands 64-bit programs on to
# wine64); where 32-bit code cannot run, that loader cannot start at all, so
# 64-bit programs are then started with wine64 directly.
if [ -x /usr/lib/wine/wine64 ] && ! vantrel_runs_32bit; then
  vantrel_wine=/usr/lib/wine/wine64
  export WINELOADER=$vantrel_wine
else
  vantrel_wine=$(command -v wine || echo wine)
fi
wine() { "$vantrel_wine" "$@"; }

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
