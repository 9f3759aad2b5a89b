#!/usr/bin/env bash
# Builds Vantrel.exe and runs it under Wine, on the user's display or on an
# Xvfb display of its own; saves a screenshot and says where it is.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win64 -j"$(nproc)" --target Vantrel

source scripts/wine-env.sh
had_display=${DISPLAY:-}
vantrel_start_xvfb
trap vantrel_stop_xvfb EXIT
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
else
  # Nobody can see an Xvfb display: close the program after the screenshot.
  xdotool search --name "^Vantrel V" windowclose >/dev/null 2>&1 || kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
fi
wineserver -k 2>/dev/null || true
