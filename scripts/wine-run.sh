#!/usr/bin/env bash
# Runs one Windows program under Wine in the project's prefix, on the given
# display or on an Xvfb display of its own. Used by ctest for the Windows build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
vantrel_start_xvfb
trap vantrel_stop_xvfb EXIT
vantrel_init_prefix
status=0
wine "$@" || status=$?
wineserver -w || true
exit $status
