#!/usr/bin/env bash
# Runs the benchmarks: native reading and writing of hosts text, duplicate
# removal against sort -f -u, reading a million lines in a fresh process
# against wc -l, and under Wine the million-row list view, writing the hosts
# file, backup and restore, the entry grid dialog and the list-editing
# commands (duplicate removal from the click to its message).
#
# VANTREL_EDITION=win32 runs the Wine benchmarks of the i686 edition instead
# of the x86_64 one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/edition.sh
source scripts/edition.sh
# Status 3: only 32-bit programs could not be set up; the i686 steps say so.
scripts/setup.sh || [ $? -eq 3 ]
jobs=$(nproc)
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
if [ -x build/native/native_bench ]; then
  # Duplicate removal is paired with `sort -f -u` on the same keys in here.
  build/native/native_bench "$@"
fi
echo "== reading a million lines: whole processes against wc -l, paired (medians)"
hosts=build/native/hosts_1m.txt
[ -f "$hosts" ] || build/native/make_hosts 1000000 "$hosts"
readers=("build/native/measure_hosts_io $hosts")
# An earlier build's measure_hosts_io joins the pairing when named here (see
# bench/README.md for building one beside this checkout).
if [ -n "${VANTREL_OLD_READER:-}" ]; then readers+=("$VANTREL_OLD_READER $hosts"); fi
python3 bench/tools/paired_runs.py 21 "wc -l $hosts" "${readers[@]}"
build/native/measure_hosts_io "$hosts" | grep 'peak RSS'
cmake --preset "$edition" >/dev/null
cmake --build --preset "$edition" -j"$jobs" --target list_view_bench write_hosts_bench backup_restore_bench \
  entry_grid_bench list_editing_bench
echo "== list view under Wine, $edition (best of 5)"
for _ in 1 2 3 4 5; do scripts/wine-run.sh build/"$edition"/list_view_bench.exe; done
echo "== writing the hosts file under Wine"
scripts/wine-run.sh build/"$edition"/write_hosts_bench.exe
echo "== backup and restore under Wine"
scripts/wine-run.sh build/"$edition"/backup_restore_bench.exe
echo "== entry grid dialog under Wine"
scripts/wine-run.sh build/"$edition"/entry_grid_bench.exe
echo "== list editing under Wine"
scripts/wine-run.sh build/"$edition"/list_editing_bench.exe 1000000
