#!/usr/bin/env bash
# Runs a Windows program under Wine as an unprivileged user, in a prefix of
# that user's own. Wine maps the read-only attribute onto Unix write bits,
# which root bypasses; as this user a read-only file really refuses writes.
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user_id=65534  # nobody
prefix=$repo_root/build/wine-unprivileged

source "$repo_root/scripts/wine-env.sh"
vantrel_start_xvfb
trap vantrel_stop_xvfb EXIT

if [ "$(id -u)" -ne 0 ]; then
  # Already unprivileged: the ordinary runner will do.
  exec "$repo_root/scripts/wine-run.sh" "$@"
fi

mkdir -p "$prefix/home"
chown "$user_id:$user_id" "$prefix" "$prefix/home"
# The program under test is given by path; make it a path the user can open.
program=$(realpath "$1")
shift
as_user=(setpriv --reuid="$user_id" --regid="$user_id" --clear-groups
  env -i PATH="$PATH" HOME="$prefix/home" DISPLAY="$DISPLAY" WINEPREFIX="$prefix"
  WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINEARCH=win64
  XDG_RUNTIME_DIR="$prefix/home")
"${as_user[@]}" bash -c "source '$repo_root/scripts/wine-env.sh'; vantrel_init_prefix"
status=0
"${as_user[@]}" wine "$program" "$@" || status=$?
"${as_user[@]}" wineserver -w || true
exit $status
