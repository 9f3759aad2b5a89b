#!/usr/bin/env bash
# The set-up's decision on 32-bit programs (scripts/setup-i386.sh), against a
# stand-in machine: which folders are mounted noexec, whether the kernel runs
# i386 programs, and which emulators are registered. Changes nothing on the
# machine that runs it; needs no root.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR/../..
# shellcheck source=scripts/setup-i386.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup-i386.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
check() { # name, expected, actual
  if [ "$2" = "$3" ]; then
    echo "ok - $1"
  else
    echo "FAIL - $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# --- What the probes read, from stand-in files. ---

# binfmt_misc: only enabled entries for i386 count.
binfmt=$scratch/binfmt
mkdir "$binfmt"
touch "$binfmt/register" "$binfmt/status"
i386_entry='magic 7f454c4601010100000000000000000002000300'
printf 'enabled\ninterpreter /usr/bin/qemu-i386\nflags: \noffset 0\n%s\n' "$i386_entry" >"$binfmt/vantrel-i386"
printf 'disabled\ninterpreter /old/qemu-i386\nflags: F\noffset 0\n%s\n' "$i386_entry" >"$binfmt/old-i386"
printf 'enabled\ninterpreter /usr/bin/qemu-arm\nflags: F\noffset 0\nmagic 7f454c4601010100000000000000000002002800\n' >"$binfmt/qemu-arm"
check "registered i386 emulators: enabled i386 entries only" /usr/bin/qemu-i386 "$(registered_i386_emulators)"
rm "$binfmt/status"
check "registered i386 emulators: none while binfmt_misc is not mounted" "" "$(registered_i386_emulators)"

# Emulator versions, as QEMU and others print them.
for said in "qemu-i386 version 10.0.2 (Debian 1:10.0.2+ds-2+deb13u1~bpo12+1)=10" \
  "qemu-i386 version 7.2.0 (Debian 1:7.2+dfsg-7+deb12u18)=7" "box86 v0.3.2=" "=" ; do
  printf '#!/bin/sh\necho "%s"\n' "${said%=*}" >"$scratch/emulator"
  chmod 0755 "$scratch/emulator"
  check "emulator version from '${said%=*}'" "${said#*=}" "$(emulator_major "$scratch/emulator")"
done
check "emulator version of a missing file" "" "$(emulator_major "$scratch/missing")"

# A package that is not installed has no version, and asking is no failure.
if command -v dpkg-query >/dev/null; then
  version=$(emulator_package=vantrel-no-such-package package_major installed) || version="(failed: $?)"
  check "installed version of a package that is not installed" "" "$version"
fi

# --- The stand-in machine. ---
noexec=""          # folders mounted noexec, space-separated
kernel_runs_i386=no
i386_says=         # what running an i386 program says when nothing runs it
stand_in_emulators=() # registered, as path=version; version "gone": the file is missing
probe_folders() { printf '%s\n' /tmp /var/tmp /checkout; }
run_probe() {
  ran_said=
  if [[ " $noexec " == *" $1 "* ]]; then
    ran_status=126 ran_said="Permission denied"
  elif [ "$2" = native ] || [ "$kernel_runs_i386" = yes ]; then
    ran_status=42
  elif ((${#stand_in_emulators[@]})); then
    # The kernel takes the newest entry.
    case "${stand_in_emulators[-1]#*=}" in
      gone) ran_status=127 ran_said="No such file or directory" ;;
      *) ran_status=42 ;;
    esac
  else
    ran_status=126 ran_said=${i386_says:-"cannot execute binary file: Exec format error"}
  fi
}
registered_i386_emulators() {
  local emulator
  for emulator in ${stand_in_emulators[@]+"${stand_in_emulators[@]}"}; do echo "${emulator%=*}"; done
}
emulator_major() {
  local emulator
  for emulator in ${stand_in_emulators[@]+"${stand_in_emulators[@]}"}; do
    [ "${emulator%=*}" = "$1" ] && [ "${emulator#*=}" != gone ] && echo "${emulator#*=}"
  done
  return 0
}

# name | noexec folders | kernel runs i386 | what the kernel says | emulators | decision | probe folder
while IFS='|' read -r name noexec kernel_runs_i386 i386_says registered expected expected_folder; do
  stand_in_emulators=()
  [ -z "$registered" ] || read -ra stand_in_emulators <<<"$registered"
  decide
  check "$name" "$expected in $expected_folder" "$decision in $probe_folder"
done <<'CASES'
native kernel||yes|||native|/tmp
native kernel, TMPDIR noexec|/tmp|yes|||native|/var/tmp
kernel refuses 32-bit programs||no|||refused|/tmp
kernel refuses, TMPDIR and /var/tmp noexec|/tmp /var/tmp|no|||refused|/checkout
every folder noexec: cannot tell|/tmp /var/tmp /checkout|no|||unknown|
32-bit program ends another way: not a refusal||no|Segmentation fault||unknown|/tmp
fit emulator registered before||no||/usr/bin/qemu-i386=10|registered-before|/tmp
too old an emulator registered before||no||/usr/bin/qemu-i386-static=7|too-old|/tmp
too old an emulator on a native kernel||yes||/usr/bin/qemu-i386-static=7|too-old|/tmp
emulator of unknown version||no||/opt/box86=|too-old|/tmp
one fit, one too old||no||/usr/bin/qemu-i386=10 /usr/bin/qemu-i386-static=5|too-old|/tmp
registered emulator is gone||no||/usr/bin/qemu-i386=gone|emulator-fails|/tmp
CASES

exit $((failures > 0))
