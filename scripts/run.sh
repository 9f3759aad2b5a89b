#!/usr/bin/env bash
# Builds Vantrel.exe and runs it under Wine in the project's prefix
# (build/wine), on the user's display or on an Xvfb display of its own; saves
# a screenshot of the main window and says where it is. Fails when the main
# window does not show. On a display of its own nobody can use the program:
# it is closed as Windows would close it (its window gets the close command)
# and the script returns.
#
# VANTREL_EDITION=win32 runs the i686 edition instead of the x86_64 one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/edition.sh
source scripts/edition.sh
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
users_display=${DISPLAY:-}

started_wine=
# shellcheck disable=SC2317 # run by the trap below, which shellcheck 0.9 does not follow
finish() {
  trap '' INT TERM  # a signal to the whole group must not cut the cleanup short
  [ -z "$started_wine" ] || vantrel_end_wine
  vantrel_stop_xvfb
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Status 3: only 32-bit programs could not be set up; the i686 steps say so.
scripts/setup.sh || [ $? -eq 3 ]
cmake --preset "$edition" >/dev/null
cmake --build --preset "$edition" -j"$(nproc)" --target Vantrel

if [ "$edition" = win32 ] && ! vantrel_runs_32bit; then
  echo "Cannot run the i686 edition here: $(vantrel_32bit_refusal)." >&2
  echo "Built: build/win32/Vantrel.exe" >&2
  exit 3
fi
exe=build/$edition/Vantrel.exe
shot=$PWD/build/vantrel-screenshot.png
[ "$edition" = win64 ] || shot=$PWD/build/vantrel-$edition-screenshot.png

if [ -z "$users_display" ]; then
  vantrel_start_xvfb
  started_wine=1
  vantrel_init_prefix
  vantrel_show_then_close "$exe" "$shot"
  echo "Screenshot of the main window: $shot"
  exit 0
fi

# On the user's display the program stays until the user closes it; a
# message box it shows meanwhile is the user's to answer.
export DISPLAY=$users_display
started_wine=1
vantrel_init_prefix
"$(vantrel_loader_of "$exe")" "$exe" &
app=$!
if ! main=$(vantrel_wait_for_main_window "$app"); then
  echo "run: $exe showed no main window on display $DISPLAY" >&2
  exit 1
fi
import -window "$main" "$shot"
echo "Screenshot of the main window: $shot"
status=0
wait "$app" || status=$?
exit "$status"
