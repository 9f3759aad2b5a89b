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
# Each phase's header; the one before says how long it took, for the CI log.
phase_name=set-up
phase_start=$SECONDS
phase() {
  echo "-- $phase_name took $((SECONDS - phase_start)) s"
  phase_name=$1
  phase_start=$SECONDS
  echo "== $1"
}
trap 'echo "-- $phase_name took $((SECONDS - phase_start)) s; all $SECONDS s"' EXIT

scripts/setup.sh

jobs=$(nproc)

phase "native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

phase "native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
# The tests alone: the benchmarks and tools are built (and so checked) above.
cmake --build --preset sanitize -j"$jobs" --target native_tests
ctest --preset sanitize -j"$jobs"

phase "fuzzing (clang, libFuzzer, bounded)"
cmake --preset fuzz -DVANTREL_FUZZ_SECONDS="${VANTREL_FUZZ_SECONDS:-30}" >/dev/null
cmake --build --preset fuzz -j"$jobs"
# Each run's closing lines: how far it got and how much it covered.
ctest --preset fuzz -j"$jobs" -V | awk '/DONE|Done [0-9]+ runs|tests passed|tests failed|ERROR|==ERROR/'

phase "Windows builds (x86_64 and i686, each with its Wine tests)"
# The Wine benchmarks are left to scripts/bench.sh, which builds them.
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs" --target Vantrel wine_tests
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs" --target Vantrel wine_tests

source scripts/wine-env.sh
if ! vantrel_runs_32bit; then
  phase "Windows tests of the x86_64 edition (imports, Wine)"
  ctest --preset win64
  phase "Windows tests of the i686 edition (imports only)"
  # The imports check needs no 32-bit code; it still says what it can.
  ctest --preset win32 -R imports_allow_list || true
  echo
  echo "FAILED: the i686 edition's Wine tests cannot run: $(vantrel_32bit_refusal)."
  echo "Everything before them passed."
  exit 1
fi

# Much of a Wine test's time is waiting (programs starting, through the
# emulator for i686, files held on purpose), so both editions' tests run
# side by side, each with a prefix and an X display of its own; their
# reports follow one after the other.
phase "Windows tests of both editions, side by side (imports, Wine)"
reports=$(mktemp -d)
ctest --preset win64 >"$reports/win64" 2>&1 &
win64_tests=$!
ctest --preset win32 >"$reports/win32" 2>&1 &
win32_tests=$!
win64_status=0
win32_status=0
wait "$win64_tests" || win64_status=$?
wait "$win32_tests" || win32_status=$?
for edition in win64 win32; do
  echo "-- the $edition edition's tests"
  cat "$reports/$edition"
done
rm -rf "$reports"
if [ "$win64_status" -ne 0 ] || [ "$win32_status" -ne 0 ]; then
  echo "FAILED: Windows tests (x86_64 status $win64_status, i686 status $win32_status)"
  exit 1
fi
