#!/usr/bin/env bash
# Builds Vantrel.exe and runs it under Wine, on the user's display or on an
# Xvfb display of its own; saves a screenshot and says where it is. On a
# display of its own nobody can use the program: it is closed as Windows
# would close it (its window gets the close command) and the script returns.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$(nproc)" --target Vantrel

source scripts/wine-env.sh
had_display=${DISPLAY:-}
vantrel_start_xvfb
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true  # until the server itself has gone
  vantrel_stop_xvfb
}
trap finish EXIT
vantrel_init_prefix

wine build/win64/Vantrel.exe &
app=$!
for _ in $(seq 100); do
  xdotool search --name "^Vantrel V" >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
shot=$PWD/build/vantrel-screenshot.png
import -window root "$shot"
echo "Screenshot of the main window: $shot"
if [ -n "$had_display" ]; then
  wait "$app" || true
  exit 0
fi

# taskkill without /f posts WM_CLOSE to the program's top-level windows.
wine taskkill /im Vantrel.exe >/dev/null 2>&1 || true
for _ in $(seq 300); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app" 2>/dev/null; then
  echo "Vantrel did not close within 30 seconds; ending it" >&2
  wineserver -k 2>/dev/null || true
fi
wait "$app" 2>/dev/null || true
