#!/usr/bin/env bash
# Builds Vantrel.exe and runs it under Wine, on the user's display or on an
# Xvfb display of its own; saves a screenshot and says where it is. On a
# display of its own nobody can use the program: it is closed as Windows
# would close it (its window gets the close command) and the script returns.
#
# VANTREL_EDITION=win32 runs the i686 edition instead of the x86_64 one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/edition.sh
scripts/setup.sh
cmake --preset "$edition" >/dev/null
cmake --build --preset "$edition" -j"$(nproc)" --target Vantrel

source scripts/wine-env.sh
if [ "$edition" = win32 ] && ! vantrel_runs_32bit; then
  echo "Cannot run the i686 edition here: $(vantrel_32bit_refusal)." >&2
  echo "Built: build/win32/Vantrel.exe" >&2
  exit 3
fi
had_display=${DISPLAY:-}
vantrel_start_xvfb
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true  # until the server itself has gone
  vantrel_stop_xvfb
}
trap finish EXIT
vantrel_init_prefix

shot=$PWD/build/vantrel-screenshot.png
[ "$edition" = win64 ] || shot=$PWD/build/vantrel-$edition-screenshot.png
if [ -z "$had_display" ]; then
  vantrel_show_then_close "build/$edition/Vantrel.exe" "$shot"
  echo "Screenshot of the main window: $shot"
  exit 0
fi

# On the user's display the program stays until the user closes it.
wine "build/$edition/Vantrel.exe" &
app=$!
for _ in $(seq 1200); do
  xdotool search --name "^Vantrel V" >/dev/null 2>&1 && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
sleep 1
import -window root "$shot"
echo "Screenshot of the main window: $shot"
wait "$app" || true
