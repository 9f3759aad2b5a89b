#!/usr/bin/env bash
# Runs a Windows program under Wine as an unprivileged user, in a prefix of
# that user's own. Wine maps the read-only attribute onto Unix write bits,
# which root bypasses; as this user a read-only file really refuses writes.
# The program and the prefix live in a temporary folder that user can reach
# (the checkout itself may sit in a private folder), removed afterwards.
#
#   wine-run-unprivileged.sh --prefix FOLDER PROGRAM [ARGUMENT...]
#
# Run by a user other than root, it is scripts/wine-run.sh in the project's
# prefix FOLDER (inside build/). VANTREL_PREFIX_TEMPLATE, as for that script,
# names a prefix to copy instead of making one. Interrupted, it ends that user's Wine, its
# Xvfb and the temporary folder before it returns.
set -euo pipefail
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user_id=65534  # nobody

if [ "$(id -u)" -ne 0 ]; then
  # Already unprivileged: the ordinary runner will do.
  exec "$repo_root/scripts/wine-run.sh" "$@"
fi
[ "${1:-}" != --prefix ] || shift 2  # the user's prefix is in the temporary folder

# shellcheck source=scripts/wine-env.sh
source "$repo_root/scripts/wine-env.sh"

scratch=
as_user=()
# shellcheck disable=SC2317 # run by the trap below, which shellcheck 0.9 does not follow
finish() {
  trap '' INT TERM  # a signal to the whole group must not cut the cleanup short
  if [ -n "$scratch" ]; then
    if ((${#as_user[@]})); then
      "${as_user[@]}" wineserver -k 2>/dev/null || true
      "${as_user[@]}" wineserver -w 2>/dev/null || true
    fi
    rm -rf "$scratch"
  fi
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
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-unprivileged.XXXXXX")
# Laid out like a checkout, so that wine-env.sh run as that user takes the
# prefix in it for the project's own.
chmod 0755 "$scratch"
mkdir -p "$scratch/scripts" "$scratch/build" "$scratch/home"
cp "$1" "$scratch/program.exe"
cp "$repo_root/scripts/wine-env.sh" "$scratch/scripts/wine-env.sh"
chmod 0644 "$scratch/program.exe" "$scratch/scripts/wine-env.sh"
if [ -n "${VANTREL_PREFIX_TEMPLATE:-}" ]; then
  # The tests' template prefix, copied and given to that user: a fraction of
  # what making one as that user costs. Files linked to the template's stay
  # root's (they are only read); the rest become the user's.
  vantrel_copy_template "$VANTREL_PREFIX_TEMPLATE" "$scratch/build/wine"
  find "$scratch/build/wine" \( -type d -o -links 1 \) -exec chown -h "$user_id:$user_id" {} +
else
  mkdir "$scratch/build/wine"
fi
chown "$user_id:$user_id" "$scratch/build/wine" "$scratch/home"
shift

as_user=(setpriv --reuid="$user_id" --regid="$user_id" --clear-groups
  env -i PATH="$PATH" HOME="$scratch/home" DISPLAY="$DISPLAY" WINEPREFIX="$scratch/build/wine"
  WINEDEBUG="$WINEDEBUG" WINEDLLOVERRIDES="$WINEDLLOVERRIDES" WINEARCH=win64
  XDG_RUNTIME_DIR="$scratch/home" ${WINELOADER:+WINELOADER="$WINELOADER"})
# Each step in the background, so that a signal is handled at once.
"${as_user[@]}" bash -c "source '$scratch/scripts/wine-env.sh'; vantrel_init_prefix" &
wait $!
status=0
(cd "$scratch" && exec "${as_user[@]}" "$vantrel_wine" "$scratch/program.exe" "$@") <&0 &
wait $! || status=$?
"${as_user[@]}" wineserver -w || true
exit $status
