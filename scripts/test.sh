#!/usr/bin/env bash
# Builds everything and runs every test: native (portable code, with fakes),
# the fuzz target for a bounded time, the import allow-list of both Windows
# editions, and the Wine tests of the real Windows layer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh

jobs=$(nproc)

echo "== native build and tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j"$jobs"
ctest --test-dir build/native --output-on-failure -j"$jobs"

echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs" --target native_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== fuzzing (clang, libFuzzer, bounded)"
CXX=clang++ CC=clang cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
for fuzz_source in tests/fuzz/*_fuzz.cpp; do
  [ -e "$fuzz_source" ] || continue
  name=$(basename "$fuzz_source" .cpp)
  cmake --build build/fuzz -j"$jobs" --target "$name"
  corpus=build/fuzz/corpus-$name
  mkdir -p "$corpus"
  build/fuzz/"$name" -max_total_time="${VANTREL_FUZZ_SECONDS:-30}" -max_len=4096 \
    "$corpus" "tests/fuzz/corpus/$name" 2>&1 | tail -n 2
done

echo "== Windows builds (x86_64 with Wine tests, i686 build only)"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
  -DVANTREL_WINE_TESTS=OFF >/dev/null
cmake --build build/win32 -j"$jobs" --target Vantrel
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win64 -j"$jobs"

echo "== Windows tests (imports, Wine)"
ctest --test-dir build/win64 --output-on-failure
