# shellcheck shell=bash
# Sourced by the scripts that run one Windows edition: sets `edition` from
# VANTREL_EDITION, win64 (the default, x86_64) or win32 (i686).
edition=${VANTREL_EDITION:-win64}
case "$edition" in
  win64 | win32) ;;
  *)
    echo "VANTREL_EDITION is win64 (the default) or win32, not '$edition'" >&2
    exit 2
    ;;
esac
