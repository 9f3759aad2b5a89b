#!/usr/bin/env bash
# Sourced by the scripts that run Windows programs: one of the project's own
# Wine prefixes, inside this checkout's build folder (an inherited WINEPREFIX
# is never used), and Xvfb displays of their own.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts and no desktop menu entries: the
# program needs none of them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
export WINEARCH=win64

# Sets the prefix every Wine command from here on uses and ends. Only folders
# inside build/ are taken, so that no script ever writes into or kills the
# Wine of a user's own prefix.
vantrel_use_prefix() {
  case "$1" in
    "$repo_root"/build/?*) export WINEPREFIX=$1 ;;
    *)
      echo "not a Wine prefix of this checkout (those lie in $repo_root/build/): $1" >&2
      return 2
      ;;
  esac
}
vantrel_use_prefix "$repo_root/build/wine"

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

# The loader that runs the given .exe in its own process: wine64 hands a
# 32-bit program on to a new process (through start.exe), so a 32-bit one is
# given to the 32-bit loader directly, and the process started is the program.
vantrel_loader_of() {
  local header machine
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  machine=$(od -An -tx2 -j"$((header + 4))" -N2 "$1" | tr -d ' ')
  if [ "$machine" = 014c ]; then
    echo "$vantrel_32bit_loader"
  else
    echo "$vantrel_wine"
  fi
}

# Ends every Windows process of the prefix, and its Wine server.
vantrel_end_wine() {
  [ -d "${WINEPREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# Starts an Xvfb display of this script's own and sets DISPLAY to it; an
# inherited DISPLAY is never used here. Xvfb picks a free display itself and
# writes its number once it serves it, so runners started side by side never
# share or race for one; one that does not get ready is stopped again. The
# caller's trap (set before this) calls vantrel_stop_xvfb.
vantrel_start_xvfb() {
  local said display=
  exec {said}< <(exec Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>&1 >/dev/null 2>&1)
  VANTREL_XVFB_PID=$!
  # A bound, not an expectation: a busy machine can take seconds.
  read -r -t 60 -u "$said" display || true
  exec {said}<&-
  if [ -z "$display" ]; then
    echo "Xvfb did not get ready within a minute; stopped it" >&2
    vantrel_stop_xvfb
    return 1
  fi
  export DISPLAY=":$display"
}

# Stops the Xvfb started above and waits (a few seconds at most) for its end.
vantrel_stop_xvfb() {
  [ -n "${VANTREL_XVFB_PID:-}" ] || return 0
  local deadline=$((SECONDS + 10))
  kill "$VANTREL_XVFB_PID" 2>/dev/null || true
  while kill -0 "$VANTREL_XVFB_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  kill -KILL "$VANTREL_XVFB_PID" 2>/dev/null || true
  unset VANTREL_XVFB_PID DISPLAY
}

# Creates the prefix once. With VANTREL_PREFIX_TEMPLATE (a folder inside
# build/) it is a copy of that prefix (see vantrel_copy_template): a copy
# takes a fraction of the processor time and disk that making a prefix takes,
# and every shard of both editions' tests needs one.
vantrel_init_prefix() {
  vantrel_prefix_ready "$WINEPREFIX" && return 0
  local copy=$WINEPREFIX.copy
  if [ -z "${VANTREL_PREFIX_TEMPLATE:-}" ]; then
    vantrel_make_prefix
    return
  fi
  rm -rf "$copy"
  vantrel_copy_template "$VANTREL_PREFIX_TEMPLATE" "$copy" || return
  rm -rf "$WINEPREFIX"
  mv "$copy" "$WINEPREFIX"
}

# The Wine build a prefix was made by, as its .vantrel-ready file records it.
# Wine updates a prefix of another build in place as it starts; a copy of the
# template shares files with it (see below), so it is made anew instead.
vantrel_wine_build() {
  local loader
  loader=$(command -v "$vantrel_wine") || loader=$vantrel_wine
  echo "$("$vantrel_wine" --version 2>/dev/null) $(stat -Lc %Y "$loader" 2>/dev/null)"
}
vantrel_prefix_ready() {
  [ -f "$1/.vantrel-ready" ] && [ "$(<"$1/.vantrel-ready")" = "$(vantrel_wine_build)" ]
}

# Copies the template prefix $1 (a folder inside build/) to the new folder
# $2, making the template first, once, while any other runner wanting it
# waits on its lock. Both editions take the same one: Wine's prefix is a
# 64-bit one for either. The copy's Wine server gets a folder of its own.
#
# A prefix is 1.3 GB, nearly all of it Wine's programs, libraries and code
# pages, which nothing in a run writes: the copy links those to the
# template's files where the file system allows, and copies the rest (the
# registry, the hosts file, settings), which Wine and the tests write in
# place. A template of another Wine build is removed, never updated, as
# copies may still share its files.
vantrel_copy_template() {
  (
    vantrel_use_prefix "$1" || exit
    exec {lock}>"$1.lock"
    flock "$lock"
    if ! vantrel_prefix_ready "$1"; then
      rm -rf "$1"
      umask 022  # the unprivileged runner's user reads the linked files
      vantrel_make_prefix
    fi
    vantrel_link_prefix "$1" "$2"
  ) || return
  rm -f "$2/wineserver"
}
vantrel_read_only_files='.*\.\(dll\|exe\|drv\|sys\|vxd\|ocx\|cpl\|acm\|ax\|tlb\|ds\|com\|mod\|msstyles\|nls\)'
vantrel_link_prefix() {
  local to
  to=$(realpath -m "$2")
  if ! cp -a --link "$1" "$to" 2>/dev/null; then
    rm -rf "$to"  # across file systems: a plain copy
    cp -a "$1" "$to"
    return
  fi
  (cd "$1" && find . -type f ! -iregex "$vantrel_read_only_files" -print0 |
    xargs -0r cp -a --parents --remove-destination -t "$to")
}

# Makes the prefix: unmanaged windows, Arial and friends mapped onto the
# Liberation fonts, and a real Windows hosts file for the end-to-end tests.
vantrel_make_prefix() {
  vantrel_prefix_ready "$WINEPREFIX" && return 0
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
  vantrel_wine_build >"$WINEPREFIX/.vantrel-ready"
}

# The visible top-level windows of process $1 on the display, one
# "<window id> <title>" a line. (The prefix's windows are unmanaged, so even
# under a window manager they stay children of the root window.)
vantrel_windows_of() {
  local window
  for window in $(xdotool search --maxdepth 1 --onlyvisible --pid "$1" 2>/dev/null); do
    echo "$window $(xdotool getwindowname "$window" 2>/dev/null)"
  done
}

# Waits until process $1 shows its main window and prints the window's id.
# With --alone, no other window of the process may show meanwhile (a message
# box at start). Fails, saying why, when that happens, when the process ends
# first, or after two minutes (a bound for starts through an i386 emulator,
# not an expectation). The window counts once it has had a second for its
# first paint.
vantrel_wait_for_main_window() {
  local app=$1 alone=${2:-} shown main title last='' settled=0 deadline=$((SECONDS + 120))
  while [ "$SECONDS" -lt "$deadline" ]; do
    shown=$(vantrel_windows_of "$app")
    main=$(sed -n '/^[0-9]* Vantrel V/{s/ .*//;p;q}' <<<"$shown")
    if [ -n "$alone" ] && [ -n "$shown" ] && { [ -z "$main" ] || [ "$(wc -l <<<"$shown")" -ne 1 ]; }; then
      echo "a window besides the main window showed at start (a message box?):" >&2
      while read -r _ title; do echo "  window: $title"; done <<<"$shown" >&2
      return 1
    fi
    if [ -n "$main" ]; then
      [ "$main" = "$last" ] && settled=$((settled + 1))
      last=$main
      if [ "$settled" -ge 10 ]; then
        echo "$main"
        return 0
      fi
    fi
    if ! kill -0 "$app" 2>/dev/null; then
      echo "the started process ended before its main window showed" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "no main window of the started process showed within two minutes" >&2
  return 1
}

# Starts a Windows build of Vantrel, waits for its main window (of the started
# process, alone, see above), saves a screenshot of that window to $2 (when
# given), then closes the program as Windows would (its window gets the close
# command) and waits for its end. Fails, saying why, when the main window
# does not show alone or the program does not end by itself with status 0;
# then every process of the prefix is ended. Needs the display and the
# prefix set up, and the prefix to run nothing else named like the program.
vantrel_show_then_close() {
  local exe=$1 shot=${2:-} app main deadline status=0
  "$(vantrel_loader_of "$exe")" "$exe" &
  app=$!
  if ! main=$(vantrel_wait_for_main_window "$app" --alone); then
    echo "$exe did not show its main window alone" >&2
    vantrel_end_wine
    wait "$app" 2>/dev/null || true
    return 1
  fi
  [ -z "$shot" ] || import -window "$main" "$shot"
  # taskkill without /f posts WM_CLOSE to the program's top-level windows.
  wine taskkill /im "${exe##*/}" >/dev/null 2>&1 || true
  deadline=$((SECONDS + 60))
  while kill -0 "$app" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  if kill -0 "$app" 2>/dev/null; then
    echo "$exe did not close within a minute of the close command; ending it" >&2
    vantrel_end_wine
    wait "$app" 2>/dev/null || true
    return 1
  fi
  wait "$app" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$exe ended with status $status after the close command" >&2
    return 1
  fi
}
