#!/usr/bin/env bash
# Runs a Windows program under Wine as an unprivileged user, in a prefix of
# that user's own. Wine maps the read-only attribute onto Unix write bits,
# which root bypasses; as this user a read-only file really refuses writes.
# The program and the prefix live in a temporary folder that user can reach
# (the checkout itself may sit in a private folder), removed afterwards.
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user_id=65534  # nobody

source "$repo_root/scripts/wine-env.sh"

if [ "$(id -u)" -ne 0 ]; then
  # Already unprivileged: the ordinary runner will do.
  exec "$repo_root/scripts/wine-run.sh" "$@"
fi

vantrel_start_xvfb
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-unprivileged.XXXXXX")
cleanup() {
  setpriv --reuid="$user_id" --regid="$user_id" --clear-groups \
    env -i PATH="$PATH" WINEPREFIX="$scratch/prefix" wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
  vantrel_stop_xvfb
}
trap cleanup EXIT

chmod 0755 "$scratch"
cp "$1" "$scratch/program.exe"
cp "$repo_root/scripts/wine-env.sh" "$scratch/wine-env.sh"
chmod 0644 "$scratch/program.exe" "$scratch/wine-env.sh"
mkdir -p "$scratch/prefix" "$scratch/home"
chown "$user_id:$user_id" "$scratch/prefix" "$scratch/home"
shift

as_user=(setpriv --reuid="$user_id" --regid="$user_id" --clear-groups
  env -i PATH="$PATH" HOME="$scratch/home" DISPLAY="$DISPLAY" WINEPREFIX="$scratch/prefix"
  WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINEARCH=win64
  XDG_RUNTIME_DIR="$scratch/home" ${WINELOADER:+WINELOADER="$WINELOADER"})
"${as_user[@]}" bash -c "source '$scratch/wine-env.sh'; vantrel_init_prefix"
status=0
(cd "$scratch" && "${as_user[@]}" "$vantrel_wine" "$scratch/program.exe" "$@") || status=$?
"${as_user[@]}" wineserver -w || true
exit $status
