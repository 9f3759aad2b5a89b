#!/usr/bin/env bash
# Builds everything and runs every test: native (portable code, with fakes),
# the same under the sanitizers, the fuzz targets for a bounded time, the
# import allow-list of both Windows editions, and the Wine tests of the real
# Windows layer. Every build treats compiler warnings as errors.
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

echo "== Windows builds (x86_64 with Wine tests, i686 build and imports only)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs"
ctest --preset win32
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"

echo "== Windows tests (imports, Wine)"
ctest --preset win64
