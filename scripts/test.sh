#!/usr/bin/env bash
# Builds everything and runs every test: shellcheck over the scripts, native
# (portable code, with fakes), the same under the sanitizers, the fuzz targets
# for a bounded time, and for each Windows edition (x86_64 and i686) its
# import checks and the Wine tests of the real Windows layer. Every build
# treats compiler warnings as errors. The i686 edition's Wine tests run on
# every machine: where the kernel refuses 32-bit programs, scripts/setup.sh
# registers an i386 emulator. If they still cannot run, the last lines say
# why and the command fails.
#
#   test.sh             everything
#   test.sh --windows   the Windows builds and their tests only
#
# Ctrl+C or SIGTERM ends everything the run started (see end_started below).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
windows_only=
case "${1:-}" in
  "") ;;
  --windows) windows_only=1 ;;
  *)
    echo "usage: scripts/test.sh [--windows]" >&2
    exit 2
    ;;
esac

# Each command runs in a session (and so a process group) of its own while
# this script waits for it, so that a signal reaches this script at once and
# it can end the command with everything the command started.
running=()  # the process groups started and not yet ended
reports=    # the folder of the editions' reports, while they run
in_session() {
  setsid "$@" &
  running+=("$!")
}
run() {
  local status=0
  in_session "$@"
  wait "$!" || status=$?
  unset 'running[-1]'  # its own group, the last started; others may still run
  return "$status"
}

# Ends what the run started and has not ended: each process group (ctest, the
# runners below it, their Xvfb and the Windows processes of the run) gets
# SIGTERM; the runners' own traps end their Wine and Xvfb, which they get half
# a minute for. Windows processes that left the group (Wine's server and
# services run in sessions of their own) are ended through the Wine server of
# each of the project's test prefixes (build/<edition>/wine-* and their
# template build/wine-template), and of no other. Then the report folder goes.
end_started() {
  local group deadline
  if ((${#running[@]})); then
    echo "ending what the run started" >&2
    for group in "${running[@]}"; do
      kill -TERM -- "-$group" 2>/dev/null || true
    done
    deadline=$((SECONDS + 30))
    for group in "${running[@]}"; do
      wait "$group" 2>/dev/null || true
      while kill -0 -- "-$group" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
        sleep 0.1
      done
      kill -KILL -- "-$group" 2>/dev/null || true
    done
    running=()
    if [ -n "$(type -t vantrel_end_wine)" ]; then
      for prefix in "$PWD"/build/wine-template "$PWD"/build/win64/wine-* "$PWD"/build/win32/wine-*; do
        [ ! -d "$prefix" ] || { vantrel_use_prefix "$prefix" && vantrel_end_wine; }
      done
    fi
  fi
  [ -z "$reports" ] || rm -rf "$reports"
}

# Waits for the job $1 started in the background, shows its report $2, and
# ends the run saying that $3 failed when it did.
show_report() {
  local status=0
  wait "$1" || status=$?
  cat "$2"
  if [ "$status" -ne 0 ]; then
    echo "FAILED: $3 (status $status)"
    exit 1
  fi
}

# Each phase's header; the one before says how long it took, for the CI log.
phase_name=set-up
phase_start=$SECONDS
phase() {
  echo "-- $phase_name took $((SECONDS - phase_start)) s"
  phase_name=$1
  phase_start=$SECONDS
  echo "== $1"
}
finish() {
  local status=$?
  trap '' INT TERM HUP  # a second Ctrl+C does not cut the ending short
  end_started
  echo "-- $phase_name took $((SECONDS - phase_start)) s; all $SECONDS s"
  if [ "$status" -ne 0 ]; then
    # A tool that cannot write a file often names a stale error (CMake says
    # "Inappropriate ioctl for device"): the space left is a first clue.
    local space inodes
    read -r space inodes < <(df -h --output=avail,iavail . | tail -n 1) || true
    echo "-- free on the build's file system now: $space, $inodes inodes"
  fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# In the foreground: it may ask for a sudo password on this terminal. Its
# status 3 means that only 32-bit programs could not be set up: everything
# else still runs, and the i686 edition's tests below fail saying why.
scripts/setup.sh || [ $? -eq 3 ]

jobs=$(nproc)

if [ -z "$windows_only" ]; then
  phase "shellcheck of the scripts"
  if ! command -v shellcheck >/dev/null; then
    echo "shellcheck is missing (Debian's package shellcheck)" >&2
    exit 1
  fi
  # Settings for all in .shellcheckrc; every exception is explained where it
  # is made.
  run shellcheck -x scripts/*.sh tests/scripts/*.sh .ci/run

  phase "the set-up's decisions, against stand-in machines"
  run bash tests/scripts/setup_i386_decisions_test.sh

fi

# Much of a Wine test's time is waiting (programs starting, files held on
# purpose, the emulator), so each edition's tests start as soon as it is
# built, and the builds and tests that keep both cores busy run beside them:
# the i686 edition is built first (its tests, through the emulator where
# needed, take longest), then the x86_64 edition, with the native build and
# tests beside both, then the sanitizer and fuzz phases. Each edition's Wine tests run in shards, each with a prefix and an
# Xvfb display of its own (whatever DISPLAY says: scripts/wine-run.sh never
# takes it), and so does the unprivileged run; ctest starts them all at once.
# Their reports follow one after the other at the end.
# shellcheck source=scripts/wine-env.sh
source scripts/wine-env.sh
reports=$(mktemp -d)
wine_jobs=16  # more than an edition has tests: each waits mostly on Wine
win64_status=0
win32_status=0
if [ -z "$windows_only" ]; then
  # The native build and tests fill the moments the Windows builds leave a
  # core idle (configuring, linking). (A lower priority would not hold: the
  # kernel shares the processor between sessions first.) Their report
  # follows the x86_64 build. The tests alone: scripts/bench.sh builds the
  # benchmarks and their tools, as it builds the Wine ones.
  # shellcheck disable=SC2016 # $1 is the inner shell's, given below
  in_session bash -c 'cmake --preset native >/dev/null &&
    cmake --build --preset native -j"$1" --target native_tests &&
    ctest --preset native -j"$1"' native "$jobs" >"$reports/native" 2>&1
  native_build=$!
  phase "i686 build (Vantrel.exe, Wine tests), the native build and tests beside it"
else
  phase "i686 build (Vantrel.exe, Wine tests)"
fi
# The Wine benchmarks are left to scripts/bench.sh, which builds them.
run cmake --preset win32 >/dev/null
run cmake --build --preset win32 -j"$jobs" --target Vantrel wine_tests
if vantrel_runs_32bit; then
  in_session ctest --preset win32 -j"$wine_jobs" >"$reports/win32" 2>&1
  win32_tests=$!
  beside=", the i686 tests running"
else
  # The imports check needs no 32-bit code; it still says what it can.
  run ctest --preset win32 -R imports_allow_list >"$reports/win32" 2>&1 || true
  win32_status=refused
  beside=
fi

phase "x86_64 build (Vantrel.exe, Wine tests)$beside"
run cmake --preset win64 >/dev/null
run cmake --build --preset win64 -j"$jobs" --target Vantrel wine_tests
in_session ctest --preset win64 -j"$wine_jobs" >"$reports/win64" 2>&1
win64_tests=$!
if [ "$win32_status" = refused ]; then
  beside=", the x86_64 tests running"
  tests_phase="Windows tests of the x86_64 edition; the i686 one's imports only"
else
  beside=", the Windows tests of both editions running"
  tests_phase="Windows tests of both editions (imports, Wine)"
fi

if [ -z "$windows_only" ]; then
  echo "-- the native build and tests"
  show_report "$native_build" "$reports/native" "the native build or tests"

  phase "native tests under AddressSanitizer and UndefinedBehaviorSanitizer$beside"
  run cmake --preset sanitize >/dev/null
  run cmake --build --preset sanitize -j"$jobs" --target native_tests
  # The sanitized tests run in one process, on one core: the fuzz build
  # takes the other.
  in_session ctest --preset sanitize -j"$jobs" >"$reports/sanitize" 2>&1
  sanitized_tests=$!
  run cmake --preset fuzz -DVANTREL_FUZZ_SECONDS="${VANTREL_FUZZ_SECONDS:-30}" >/dev/null
  run cmake --build --preset fuzz -j"$jobs"
  show_report "$sanitized_tests" "$reports/sanitize" "the native tests under the sanitizers"

  phase "fuzzing (clang, libFuzzer, bounded)$beside"
  # Each run's closing lines: how far it got and how much it covered.
  run bash -o pipefail -c 'ctest --preset fuzz -j"$1" -V |
    awk "/DONE|Done [0-9]+ runs|tests passed|tests failed|ERROR|==ERROR/"' fuzz "$jobs"
fi

phase "$tests_phase"
if [ "$win32_status" != refused ]; then
  wait "$win32_tests" || win32_status=$?
fi
wait "$win64_tests" || win64_status=$?
running=()
for edition in win64 win32; do
  echo "-- the $edition edition's tests"
  cat "$reports/$edition"
done
rm -rf "$reports"
reports=
if [ "$win32_status" = refused ]; then
  echo
  [ "$win64_status" -eq 0 ] || echo "FAILED: the x86_64 edition's tests (status $win64_status)"
  echo "FAILED: the i686 edition's Wine tests cannot run: $(vantrel_32bit_refusal)."
  [ "$win64_status" -ne 0 ] || echo "Everything before them passed."
  exit 1
fi
if [ "$win64_status" -ne 0 ] || [ "$win32_status" -ne 0 ]; then
  echo "FAILED: Windows tests (x86_64 status $win64_status, i686 status $win32_status)"
  exit 1
fi
