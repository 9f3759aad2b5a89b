#!/usr/bin/env bash
# Makes sure this machine runs 32-bit (i386) programs, which Wine's loader for
# the i686 edition needs. A kernel can refuse them (its 32-bit emulation
# switched off, or a hypervisor without it); there Debian's i386 user-mode
# emulator is installed and registered with the kernel's binfmt_misc until
# the next reboot. A kernel that runs them is left as it is. Every change is
# printed as it is made (README.md lists them all). A failure, or an
# interruption, undoes what is not yet done (an apt source nothing came from,
# a registration that does not work) and ends with status 1. Safe to run
# again.
#
# Sourced (not run), it only defines its functions: the decision test
# (tests/scripts/setup_i386_decisions_test.sh) runs `decide` against
# stand-in probes.
set -euo pipefail

repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
binfmt=/proc/sys/fs/binfmt_misc
entry_name=vantrel-i386
# Which files are i386 programs: ELF, 32-bit, little-endian, an executable or
# a shared object (the mask lets both e_type values through), machine 3.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# The entry has no flags. P (keep argv[0]) is not needed: Wine's loader finds
# itself without it. O and C are not wanted: they let unreadable or setuid
# i386 programs run through the emulator, C with the program's owner's
# rights. F is not wanted either: every program here starts where
# /usr/bin/qemu-i386 is, and without F the kernel opens that path at each
# start, so an upgrade of the package takes effect at once and a removed
# package leaves no deleted emulator running until the next reboot.
entry_flags=
# qemu-user holds the static emulators alone; its recommendation
# qemu-user-binfmt (and the transitional qemu-user-static, which depends on
# it) would register emulators for every foreign architecture at every boot.
emulator_package=qemu-user
emulator=/usr/bin/qemu-i386
# Older emulators take about a minute to start each Wine process (Wine
# reserves its address space in some 100,000 mmap calls).
minimum_emulator_major=8

say() { echo "setup: $*"; }
fail() {
  echo "setup: $*" >&2
  exit 1
}

# --- Probes: what the machine does. The decision test replaces these. ---

# The smallest i386 program: a static ELF that exits with status 42, so a
# run that ends in 42 has really executed 32-bit code.
write_i386_probe() {
  {
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' # ident
    printf '\x02\x00\x03\x00\x01\x00\x00\x00' # executable, i386, version 1
    printf '\x54\x80\x04\x08\x34\x00\x00\x00' # entry point, program header offset
    printf '\x00\x00\x00\x00\x00\x00\x00\x00' # no section headers, no flags
    printf '\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' # header sizes, one segment
    printf '\x01\x00\x00\x00\x00\x00\x00\x00' # loadable, from offset 0
    printf '\x00\x80\x04\x08\x00\x80\x04\x08' # at 0x08048000
    printf '\x60\x00\x00\x00\x60\x00\x00\x00' # 96 bytes in the file and in memory
    printf '\x05\x00\x00\x00\x00\x10\x00\x00' # readable and executable
    printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' # exit(42)
  } >"$1"
}

# A native program that exits with 42: shows whether a folder lets any
# program run (one mounted noexec refuses them all, 32-bit or not).
write_native_probe() {
  printf '#!/bin/sh\nexit 42\n' >"$1"
}

# Where a probe may run: the temporary folders, then the checkout, which has
# to let programs run for the build's tests anyway.
probe_folders() {
  printf '%s\n' "${TMPDIR:-/tmp}" /tmp /var/tmp "$repo_root" | awk '!seen[$0]++'
}

# Runs a probe ($2: native or i386) from a new folder inside $1 and removes
# it again; sets ran_status and ran_said (the shell's words, in English, on
# why it could not run it).
probe_scratch=
run_probe() {
  ran_status=0
  ran_said=
  if ! probe_scratch=$(mktemp -d "$1/vantrel-probe.XXXXXX" 2>/dev/null); then
    ran_status=1
    ran_said="no folder can be made there"
    return 0
  fi
  "write_$2_probe" "$probe_scratch/probe"
  chmod 0755 "$probe_scratch/probe"
  ran_said=$(cd / && export LC_ALL=C && "$probe_scratch/probe" 2>&1) || ran_status=$?
  ran_said=${ran_said##*/probe: }
  rm -rf "$probe_scratch"
  probe_scratch=
}

# The interpreter of every enabled binfmt_misc entry that takes i386
# programs, one a line.
registered_i386_emulators() {
  local entry flat
  [ -e "$binfmt/status" ] || return 0
  for entry in "$binfmt"/*; do
    case "${entry##*/}" in register | status) continue ;; esac
    flat=$(cat "$entry" 2>/dev/null) || continue
    [[ $flat == enabled* && $flat == *"magic 7f454c4601010100000000000000000002000300"* ]] ||
      continue
    sed -n 's/^interpreter //p' "$entry"
  done
}

# The major version an emulator reports, empty when it reports none.
emulator_major() {
  "$1" --version 2>/dev/null | sed -n '1s/.* version \([0-9]*\)\..*/\1/p' || true
}

# --- The decision. ---

# Finds out what this machine needs. Sets
#   decision: native (runs 32-bit programs itself), registered-before (an
#     emulator of a fit version runs them), refused (the kernel says "Exec
#     format error"), too-old or emulator-fails (the registered emulator is
#     older than the minimum, or does not run the probe), or unknown;
#   detail: the why, for the user;
#   probe_folder: where the probes ran; unusable_folders: where they could not.
decide() {
  local folders folder emulators emulator major
  decision=unknown
  detail=
  probe_folder=
  unusable_folders=()
  mapfile -t folders < <(probe_folders)
  for folder in "${folders[@]}"; do
    run_probe "$folder" native
    if [ "$ran_status" -eq 42 ]; then
      probe_folder=$folder
      break
    fi
    unusable_folders+=("$folder ($ran_said)")
  done
  if [ -z "$probe_folder" ]; then
    detail="no folder lets a program run: ${unusable_folders[*]}"
    return 0
  fi

  run_probe "$probe_folder" i386
  mapfile -t emulators < <(registered_i386_emulators)
  if [ "$ran_status" -eq 42 ]; then
    if ((${#emulators[@]} == 0)); then
      decision=native
      return 0
    fi
    # The kernel takes the newest entry, which it does not show: every one
    # must be fit.
    detail=
    for emulator in "${emulators[@]}"; do
      major=$(emulator_major "$emulator")
      if [ "${major:-0}" -lt "$minimum_emulator_major" ]; then
        decision=too-old
        detail="the i386 emulator registered before, $emulator, is version ${major:-unknown} (older than $minimum_emulator_major)"
        return 0
      fi
      detail+="${detail:+, }$emulator version $major"
    done
    decision=registered-before
  elif [[ $ran_said == *"Exec format error"* ]]; then
    decision=refused
  elif ((${#emulators[@]})); then
    decision="emulator-fails"
    detail="the i386 emulator registered before (${emulators[*]}) does not run a 32-bit program (status $ran_status: ${ran_said:-no message})"
  else
    detail="a 32-bit program ended with status $ran_status (${ran_said:-no message}), which is neither running nor the kernel's refusal"
  fi
}

# --- The changes. ---

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

package_major() { # $1: installed or candidate
  if [ "$1" = installed ]; then
    dpkg-query -W -f='${Status} ${Version}\n' "$emulator_package" 2>/dev/null |
      sed -n 's/^install ok installed \([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p' || true
  else
    apt-cache policy "$emulator_package" 2>/dev/null |
      sed -n 's/^ *Candidate: \([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p' || true
  fi
}

# (Read whole: with pipefail, a reader that stops early fails the pipe.)
suite_known() { [[ $(apt-cache policy) == *"n=$1,"* ]]; }

# Adds the release's backports suite as an apt source, from the mirror of the
# release's own packages. Until the emulator is installed from it, it is
# `added_source`, which `undo` removes: a source apt cannot read breaks every
# later `apt-get update`.
added_source=
add_backports_source() {
  local suite=$1 codename=$2 mirror keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  mirror=$(apt-cache policy | awk -v suite="$codename/main" '$3 == suite && !found++ { print $2 }')
  [ -n "$mirror" ] || fail "no apt source for $codename found, so no $suite either"
  added_source=/etc/apt/sources.list.d/vantrel-$suite.sources
  {
    echo "Types: deb"
    echo "URIs: $mirror"
    echo "Suites: $suite"
    echo "Components: main"
    [ -f "$keyring" ] && echo "Signed-By: $keyring"
  } | as_root tee "$added_source" >/dev/null
  say "added the apt source $added_source ($suite, main, from $mirror); apt installs from it only what is asked for by name"
  say "apt-get update (reads the new source)"
  if ! as_root apt-get update -qq || ! suite_known "$suite"; then
    fail "apt cannot read $suite from $mirror"
  fi
}

# Installs the emulator package, version $minimum_emulator_major or later,
# without its recommendations.
install_emulator() {
  local codename suite package installed adding binfmt_files listed
  installed=$(package_major installed)
  if [ "${installed:-0}" -ge "$minimum_emulator_major" ]; then
    say "$emulator_package $installed is installed already"
    return 0
  fi
  codename=$(sed -n 's/^VERSION_CODENAME=["'\'']\{0,1\}\([a-z]*\).*/\1/p' /etc/os-release 2>/dev/null)
  [ -n "$codename" ] || fail "cannot tell this Debian release, so cannot install $emulator_package"
  say "apt-get update (refreshes apt's package lists)"
  as_root apt-get update -qq
  package=$emulator_package
  if [ "$(package_major candidate)" = "" ] || [ "$(package_major candidate)" -lt "$minimum_emulator_major" ]; then
    # Backports are never a default candidate, so nothing else on the
    # machine comes from there.
    suite=$codename-backports
    if ! suite_known "$suite"; then
      add_backports_source "$suite" "$codename"
    fi
    package=$emulator_package/$suite
  fi
  mapfile -t adding < <(apt-get install -s --no-install-recommends "$package" 2>/dev/null |
    awk '/^Inst / { print $2 }')
  say "installing $package without its recommendations (packages: ${adding[*]:-?})"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "$package" >/dev/null ||
    fail "apt-get could not install $package"
  if [ -n "$added_source" ]; then
    say "the apt source $added_source stays: the emulator's updates come from there"
    added_source=
  fi
  # Nothing may register emulators at boot behind the set-up's back.
  binfmt_files=$(for listed in "${adding[@]}"; do dpkg -L "$listed"; done |
    grep -E '^(/usr)?/lib/binfmt\.d/.|^/etc/binfmt\.d/.' || true)
  if [ -n "$binfmt_files" ]; then
    fail "installing $package brought binfmt.d files, which register emulators at every boot:" \
      "$binfmt_files; remove them with: apt-get purge ${adding[*]}"
  fi
  say "no binfmt.d file came with it (checked: dpkg -L ${adding[*]})"
}

# Registers the emulator with binfmt_misc, mounting it if needed. Until a
# 32-bit program runs through it, the entry is `registered_entry` (and the
# mount `mounted_binfmt`), which `undo` removes.
registered_entry=
mounted_binfmt=
register_emulator() {
  local major
  major=$(emulator_major "$emulator")
  if [ ! -x "$emulator" ] || [ "${major:-0}" -lt "$minimum_emulator_major" ]; then
    fail "no i386 emulator of version $minimum_emulator_major or later at $emulator"
  fi
  if [ ! -e "$binfmt/register" ]; then
    as_root mount -t binfmt_misc binfmt_misc "$binfmt"
    mounted_binfmt=$binfmt
    say "mounted binfmt_misc on $binfmt, until the next reboot"
  fi
  if [ -e "$binfmt/$entry_name" ]; then
    echo -1 | as_root tee "$binfmt/$entry_name" >/dev/null
    say "removed the binfmt entry $entry_name made before"
  fi
  registered_entry=$binfmt/$entry_name
  printf ':%s:M::%s:%s:%s:%s\n' "$entry_name" "$i386_magic" "$i386_mask" "$emulator" "$entry_flags" |
    as_root tee "$binfmt/register" >/dev/null
  say "registered the binfmt entry $entry_name, flags: ${entry_flags:-none}: i386 programs" \
    "run through $emulator (version $major) until the next reboot (sooner: echo -1 >$registered_entry)"

  run_probe "$probe_folder" i386
  if [ "$ran_status" -ne 42 ]; then
    fail "a 32-bit program still does not run (status $ran_status: ${ran_said:-no message})"
  fi
  registered_entry=
  mounted_binfmt=
  say "32-bit programs run now, through $emulator"
}

# Takes back, on any way out, the changes that did not serve.
undo() {
  rm -rf "${probe_scratch:-/nonexistent}"
  if [ -n "$registered_entry" ] && [ -e "$registered_entry" ]; then
    if echo -1 | as_root tee "$registered_entry" >/dev/null; then
      say "removed the binfmt entry ${registered_entry##*/} again"
    fi
  fi
  if [ -n "$mounted_binfmt" ] && as_root umount "$mounted_binfmt"; then
    say "unmounted binfmt_misc again"
  fi
  if [ -n "$added_source" ] && as_root rm -f "$added_source"; then
    say "removed the apt source $added_source again: nothing came from it"
  fi
}

main() {
  set -E
  trap 'echo "setup: failed: $BASH_COMMAND (line $LINENO of ${BASH_SOURCE[0]})" >&2' ERR
  trap undo EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  decide
  if ((${#unusable_folders[@]})); then
    say "no program may run from ${unusable_folders[*]}; the probes ran from $probe_folder"
  fi
  case "$decision" in
    native)
      say "this machine runs 32-bit programs itself; nothing to do for the i686 edition"
      return 0
      ;;
    registered-before)
      say "32-bit programs run through the i386 emulator registered before ($detail); nothing to do"
      return 0
      ;;
    refused)
      say "the kernel refuses 32-bit programs (Exec format error): an i386 emulator is needed"
      ;;
    too-old | emulator-fails)
      say "$detail: an i386 emulator is registered in front of it"
      ;;
    *)
      fail "cannot tell whether this machine runs 32-bit programs: $detail; nothing changed"
      ;;
  esac
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    fail "installing and registering an i386 emulator needs root: run scripts/setup.sh as root, or install sudo"
  fi
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    fail "installing an i386 emulator needs Debian's apt-get and dpkg, which this machine lacks;" \
      "install QEMU's qemu-i386 (version $minimum_emulator_major or later) as $emulator and run this again"
  fi
  install_emulator
  register_emulator
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  main "$@"
fi
