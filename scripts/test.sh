#!/usr/bin/env bash
# Builds everything and runs every test: native (portable code, with fakes),
# the same under the sanitizers, the fuzz targets for a bounded time, and for
# each Windows edition (x86_64 and i686) its import checks and the Wine tests
# of the real Windows layer. Every build treats compiler warnings as errors.
# The i686 edition's Wine tests run on every machine: where the kernel
# refuses 32-bit programs, scripts/setup.sh registers an i386 emulator. If
# they still cannot run, the last lines say why and the command fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh

jobs=$(nproc)

echo "== native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

echo "== fuzzing (clang, libFuzzer, bounded)"
cmake --preset fuzz -DVANTREL_FUZZ_SECONDS="${VANTREL_FUZZ_SECONDS:-30}" >/dev/null
cmake --build --preset fuzz -j"$jobs"
# Each run's closing lines: how far it got and how much it covered.
ctest --preset fuzz -V | awk '/DONE|Done [0-9]+ runs|tests passed|tests failed|ERROR|==ERROR/'

echo "== Windows builds (x86_64 and i686, each with its Wine tests)"
# The Wine benchmarks are left to scripts/bench.sh, which builds them.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs" --target Vantrel wine_tests
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target Vantrel wine_tests

echo "== Windows tests of the x86_64 edition (imports, Wine)"
ctest --preset win64

source scripts/wine-env.sh
echo "== Windows tests of the i686 edition (imports, Wine)"
if ! vantrel_runs_32bit; then
  # The imports check needs no 32-bit code; it still says what it can.
  ctest --preset win32 -R imports_allow_list || true
  echo
  echo "FAILED: the i686 edition's Wine tests cannot run: $(vantrel_32bit_refusal)."
  echo "Everything before them passed."
  exit 1
fi
ctest --preset win32
