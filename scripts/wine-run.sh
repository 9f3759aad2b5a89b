#!/usr/bin/env bash
# Runs one Windows program under Wine, always on an Xvfb display of its own
# and in one of the project's prefixes: build/wine, or the one --prefix names
# (a folder inside build/). Used by ctest for the Windows builds (each edition
# with its own prefix) and by scripts/bench.sh.
#
#   wine-run.sh [--prefix FOLDER] PROGRAM [ARGUMENT...]
#
# Interrupted (SIGINT, SIGTERM) or failing to set up, it ends every Windows
# process of the prefix and its Xvfb before it returns.
set -euo pipefail
# shellcheck source=scripts/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ "${1:-}" = --prefix ]; then
  vantrel_use_prefix "$2"
  shift 2
fi

finished=
# shellcheck disable=SC2317 # run by the trap below, which shellcheck 0.9 does not follow
finish() {
  trap '' INT TERM  # a signal to the whole group must not cut the cleanup short
  [ -n "$finished" ] || vantrel_end_wine
  vantrel_stop_xvfb
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Under ctest, this script's output is a pipe that closes as ctest ends on
# Ctrl+C: a line written to it then (bash reports a step that the signal
# ended) must not end the script before its trap has cleaned up.
trap '' PIPE

vantrel_start_xvfb
vantrel_init_prefix
status=0
# In the background, so that a signal is handled at once rather than after
# the program ends; the program keeps this script's standard input.
"$vantrel_wine" "$@" <&0 &
wait $! || status=$?
wineserver -w || true
finished=1
exit $status
