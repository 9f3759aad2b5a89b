#!/usr/bin/env bash
# Shows that an interrupted test run leaves nothing behind. Each case starts a
# run, interrupts it while Wine runs the tests, and then looks for anything of
# it left: a process that carries the run's mark in its environment or runs
# Wine in one of the run's prefixes (this checkout's build/win64/wine-* and
# build/win32/wine-*, one for each shard of the tests, their template
# build/wine-template, or a temporary one of the unprivileged runner), and
# any file in the run's temporary folder (TMPDIR) but Wine's server folders
# (see files_of_run). Other Wine on the machine is neither looked at nor
# touched.
#
#   scripts/check-interrupt.sh [CASE...]
#
# Cases (all three when none is named):
#   ctrl-c        scripts/test.sh --windows gets SIGINT in its parallel Wine
#                 phase, sent to its process group as a terminal's Ctrl+C is
#   sigterm       the same with SIGTERM to the script alone, as kill sends it
#   unprivileged  scripts/wine-run-unprivileged.sh (run as root) gets SIGTERM
#                 while its user's Wine runs the read-only tests
#
# Each case takes a minute or two once the Windows builds are there (the
# first case builds what it needs); not part of scripts/test.sh for that
# reason.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
checkout=$PWD

cases=("$@")
((${#cases[@]})) || cases=(ctrl-c sigterm unprivileged)
for case_name in "${cases[@]}"; do
  case "$case_name" in
    ctrl-c | sigterm | unprivileged) ;;
    *)
      echo "unknown case: $case_name (ctrl-c, sigterm, unprivileged)" >&2
      exit 2
      ;;
  esac
done

work=$(mktemp -d)
run_pid=
# shellcheck disable=SC2317 # run by the trap below, which shellcheck 0.9 does not follow
finish() {
  trap '' INT TERM  # a signal to the whole group must not cut the cleanup short
  if [ -n "$run_pid" ]; then
    kill -TERM "$run_pid" 2>/dev/null || true
    wait "$run_pid" 2>/dev/null || true  # it still needs its folder to end its Wine
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The processes of the run: "pid command" lines.
processes_of_run() {
  local mark=$1 environ pid variable variables command line
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    { mapfile -d '' -t variables <"$environ"; } 2>/dev/null || continue
    for variable in "${variables[@]}"; do
      case "$variable" in
        "$mark" | "WINEPREFIX=$checkout/build/wine-template" | "WINEPREFIX=$checkout/build/win64/wine-"* | \
          "WINEPREFIX=$checkout/build/win32/wine-"* | "WINEPREFIX=$work/"*)
          { mapfile -d '' -t command <"/proc/$pid/cmdline"; } 2>/dev/null || true
          line="${command[*]}"
          echo "$pid ${line%"${line##*[! ]}"}"  # Wine pads its command lines with spaces
          break
          ;;
      esac
    done
  done
}

# Waits (at most $2 seconds) until the log $1 has the line $3, or the run ends.
wait_for_line() {
  local deadline=$((SECONDS + $2))
  until grep -qxF -- "$3" "$1"; do
    if ! kill -0 "$run_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      echo "the run did not get to '$3'; its log ends:" >&2
      tail -n 20 "$1" >&2
      return 1
    fi
    sleep 1
  done
}

# The Wine prefix process $1 runs in.
prefix_of() {
  local variables variable
  { mapfile -d '' -t variables <"/proc/$1/environ"; } 2>/dev/null || return 0
  for variable in "${variables[@]}"; do
    [[ $variable != WINEPREFIX=* ]] || echo "${variable#WINEPREFIX=}"
  done
}

# Waits (at most five minutes: a prefix may be made first) until a process
# of the run runs $1 under Wine in a prefix that matches the pattern $2.
wait_for_program() {
  local deadline=$((SECONDS + 300)) pid command
  while [ "$SECONDS" -lt "$deadline" ]; do
    while read -r pid command; do
      # shellcheck disable=SC2053 # $2 is a pattern on purpose
      [[ $command == *"$1"* && $(prefix_of "$pid") == $2 ]] && return 0
    done < <(processes_of_run "$mark")
    sleep 1
  done
  echo "no $1 in a prefix $2 within five minutes" >&2
  return 1
}

# The files left in the run's TMPDIR. Wine keeps a folder per user and
# prefix there for its server (wine-*/server-*), and leaves it with the lock
# file after every run, interrupted or not: that is not counted, but the
# server's socket, there while it runs, is.
files_of_run() {
  local file
  while IFS= read -r file; do
    [[ ${file#"$work/tmp/"} =~ ^wine-[^/]+(/server-[^/]+(/lock)?)?$ ]] || echo "$file"
  done < <(find "$work/tmp" -mindepth 1)
}

# Starts the run as a terminal starts a command: in a process group of its
# own, SIGINT not ignored (as it would be for a plain background command).
start_run() {
  set -m
  env "$mark" TMPDIR="$work/tmp" "$@" </dev/null >"$log" 2>&1 &
  run_pid=$!
  set +m
}

failed=0
for case_name in "${cases[@]}"; do
  echo "== $case_name"
  mark=VANTREL_INTERRUPT_CHECK=$$.$RANDOM
  # A temporary folder the unprivileged runner's user can pass through.
  rm -rf "$work/tmp"
  mkdir -m 0711 "$work/tmp"
  chmod 0711 "$work"
  log=$work/log
  if [ "$case_name" = unprivileged ]; then
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 --target wine_tests >/dev/null
    start_run bash scripts/wine-run-unprivileged.sh --prefix "$checkout/build/win64/wine-read-only" \
      build/win64/wine_tests.exe --gtest_filter='ReadOnlyEnforced*'
    wait_for_program program.exe "$work/tmp/*"  # the tests take about a second
  else
    # Both editions built beforehand: the run's own builds then take seconds,
    # so its two editions' tests surely run side by side.
    for edition in win32 win64; do
      cmake --preset "$edition" >/dev/null
      cmake --build --preset "$edition" -j"$(nproc)" --target Vantrel wine_tests >/dev/null
    done
    start_run scripts/test.sh --windows
    wait_for_line "$log" 600 "== Windows tests of both editions (imports, Wine)"
    wait_for_program wine_tests.exe "$checkout/build/win64/wine-*"
    wait_for_program wine_tests.exe "$checkout/build/win32/wine-*"
    sleep 5  # well inside the tests
  fi
  echo "running now:"
  processes_of_run "$mark" | sed 's/^/  /'
  started=$SECONDS
  case "$case_name" in
    ctrl-c) kill -INT -- "-$run_pid" ;;
    *) kill -TERM "$run_pid" ;;
  esac
  deadline=$((SECONDS + 180))
  while kill -0 "$run_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  if kill -0 "$run_pid" 2>/dev/null; then
    echo "FAILED: the run still goes on three minutes after the signal" >&2
    exit 1
  fi
  status=0
  wait "$run_pid" || status=$?
  run_pid=
  echo "the run ended with status $status, $((SECONDS - started)) s after the signal; its last lines:"
  tail -n 3 "$log" | sed 's/^/  /'
  if [ "$status" -eq 0 ]; then
    # It ran on to the end: the signal never reached it (a SIGINT ignored
    # by whatever started this script is ignored by the run too).
    failed=1
    echo "FAILED: the run was not ended by the signal"
  fi
  left=$(processes_of_run "$mark")
  files=$(files_of_run)
  if [ -z "$left" ] && [ -z "$files" ]; then
    echo "nothing of the run is left: no process, no file in its TMPDIR (but Wine's server folders)"
  else
    failed=1
    echo "FAILED: left of the run:"
    [ -z "$left" ] || echo "  process ${left//$'\n'/$'\n'  process }"
    [ -z "$files" ] || echo "  file ${files//$'\n'/$'\n'  file }"
  fi
done
exit "$failed"
