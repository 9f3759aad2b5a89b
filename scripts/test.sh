#!/usr/bin/env bash
# Builds everything and runs every test: native (portable code, with fakes),
# the same under the sanitizers, the fuzz targets for a bounded time, and for
# each Windows edition (x86_64 and i686) its import checks and the Wine tests
# of the real Windows layer. Every build treats compiler warnings as errors.
# A machine that cannot execute 32-bit code cannot run the i686 edition's
# Wine tests: the last lines say so, and the exit status is 3 unless
# VANTREL_32BIT_OPTIONAL=1 accepts it (only a kernel that refuses 32-bit
# programs; a missing or broken 32-bit Wine always fails).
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
if vantrel_runs_32bit; then
  ctest --preset win32
else
  # The imports check needs no 32-bit code to run; the Wine tests do.
  ctest --preset win32 -R imports_allow_list
  echo
  echo "NOT TESTED: the i686 edition's Wine tests did not run: $(vantrel_32bit_refusal)."
  if ! vantrel_kernel_refuses_32bit; then
    echo "That is a fault of the set-up (scripts/setup.sh installs wine32:i386), not a"
    echo "limit of the machine."
    exit 3
  elif [ "${VANTREL_32BIT_OPTIONAL:-}" = 1 ]; then
    echo "This machine cannot execute 32-bit code; VANTREL_32BIT_OPTIONAL=1 accepts that."
    echo "Everything else passed."
  else
    echo "This machine cannot execute 32-bit code. Everything else passed. Run on a"
    echo "machine that executes 32-bit code, or set VANTREL_32BIT_OPTIONAL=1 to accept"
    echo "an untested i686 edition."
    exit 3
  fi
fi
