#!/usr/bin/env bash
# Makes sure this machine runs 32-bit (i386) programs, which Wine's loader for
# the i686 edition needs. A kernel can refuse them (its 32-bit emulation
# switched off, or a hypervisor without it); there an i386 user-mode emulator
# from Debian's packages is registered with the kernel's binfmt_misc, until
# the next reboot. A kernel that runs them is left as it is. Safe to run
# again; says in one line what it did. Called by scripts/setup.sh.
set -euo pipefail

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
binfmt=/proc/sys/fs/binfmt_misc
entry_name=vantrel-i386
# Which files are i386 programs: ELF, 32-bit, little-endian, an executable or
# a shared object (the mask lets both e_type values through), machine 3.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
# Older emulators take about a minute to start each Wine process (Wine
# reserves its address space in some 100,000 mmap calls).
minimum_emulator_major=8

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The smallest i386 program: a static ELF that exits with status 42, so a
# run that ends in 42 has really executed 32-bit code.
probe=$scratch/i386-exit-42
{
  printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' # ident
  printf '\x02\x00\x03\x00\x01\x00\x00\x00'  # executable, i386, version 1
  printf '\x54\x80\x04\x08\x34\x00\x00\x00'  # entry point, program header offset
  printf '\x00\x00\x00\x00\x00\x00\x00\x00'  # no section headers, no flags
  printf '\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' # header sizes, one segment
  printf '\x01\x00\x00\x00\x00\x00\x00\x00'  # loadable, from offset 0
  printf '\x00\x80\x04\x08\x00\x80\x04\x08'  # at 0x08048000
  printf '\x60\x00\x00\x00\x60\x00\x00\x00'  # 96 bytes in the file and in memory
  printf '\x05\x00\x00\x00\x00\x10\x00\x00'  # readable and executable
  printf '\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' # exit(42)
} >"$probe"
chmod 0755 "$probe"

runs_i386() {
  local status=0
  "$probe" 2>/dev/null || status=$?
  [ "$status" -eq 42 ]
}

# The interpreter of an enabled binfmt_misc entry that takes i386 programs.
registered_emulator() {
  local entry flat
  [ -d "$binfmt" ] || return 0
  for entry in "$binfmt"/*; do
    [ -f "$entry" ] || continue
    case "${entry##*/}" in register | status) continue ;; esac
    flat=$(cat "$entry" 2>/dev/null) || continue
    [[ $flat == enabled* && $flat == *"magic 7f454c4601010100000000000000000002000300"* ]] ||
      continue
    sed -n 's/^interpreter //p' "$entry"
    return 0
  done
}

emulator_major() {
  "$1" --version 2>/dev/null | sed -n '1s/.* version \([0-9]*\)\..*/\1/p'
}

if runs_i386; then
  emulator=$(registered_emulator)
  if [ -z "$emulator" ]; then
    echo "setup: this machine runs 32-bit programs itself; nothing to do for the i686 edition"
    exit 0
  fi
  major=$(emulator_major "$emulator")
  if [ "${major:-0}" -ge "$minimum_emulator_major" ]; then
    echo "setup: 32-bit programs run through the i386 emulator registered before ($emulator, version $major)"
    exit 0
  fi
fi

# The emulator: Debian's qemu-user-static, from the release itself when it is
# new enough, otherwise from the release's backports suite, for this one
# package only (backports are never a default candidate, so nothing else on
# the machine is upgraded).
candidate_major() {
  apt-cache policy qemu-user-static 2>/dev/null |
    sed -n 's/^ *Candidate: \([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p'
}
installed_major() {
  dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null |
    sed -n 's/^\([0-9]*:\)\{0,1\}\([0-9]*\)\..*/\2/p'
}
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
package=qemu-user-static
if [ "$(installed_major)" = "" ] || [ "$(installed_major)" -lt "$minimum_emulator_major" ]; then
  if [ "${codename}" = "" ]; then
    echo "setup: cannot tell this Debian release, so cannot install an i386 emulator" >&2
    exit 1
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  if [ "$(candidate_major)" = "" ] || [ "$(candidate_major)" -lt "$minimum_emulator_major" ]; then
    backports=$codename-backports
    if ! apt-cache policy | grep -q "n=$backports,"; then
      # The same mirror as the release's own packages.
      mirror=$(apt-cache policy | awk -v suite="$codename/main" '$3 == suite { print $2; exit }')
      if [ -z "$mirror" ]; then
        echo "setup: no package source for $codename found, so no $backports either" >&2
        exit 1
      fi
      keyring=/usr/share/keyrings/debian-archive-keyring.gpg
      {
        echo "Types: deb"
        echo "URIs: $mirror"
        echo "Suites: $backports"
        echo "Components: main"
        [ -f "$keyring" ] && echo "Signed-By: $keyring"
      } | "${sudo_cmd[@]}" tee "/etc/apt/sources.list.d/vantrel-$backports.sources" >/dev/null
      "${sudo_cmd[@]}" apt-get update -qq
    fi
    package=qemu-user-static/$backports
  fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends "$package" >/dev/null
  # A registration keeps the emulator binary it was given: after an upgrade
  # it is made again below.
fi

emulator=
for name in qemu-i386-static qemu-i386; do
  if command -v "$name" >/dev/null; then
    emulator=$(readlink -f "$(command -v "$name")")
    break
  fi
done
major=$(emulator_major "${emulator:-/nonexistent}")
if [ -z "$emulator" ] || [ "${major:-0}" -lt "$minimum_emulator_major" ]; then
  echo "setup: no i386 emulator of version $minimum_emulator_major or later could be installed" >&2
  exit 1
fi

if ! grep -q binfmt_misc /proc/mounts; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ -e "$binfmt/$entry_name" ]; then
  echo -1 | "${sudo_cmd[@]}" tee "$binfmt/$entry_name" >/dev/null
fi
# F: the kernel opens the emulator now, so it serves every user and every
# mount namespace, the unprivileged test runner's included.
printf ':%s:M::%s:%s:%s:F\n' "$entry_name" "$i386_magic" "$i386_mask" "$emulator" |
  "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null

if ! runs_i386; then
  echo "setup: registered $emulator for i386 programs, but a 32-bit program still does not run" >&2
  exit 1
fi
echo "setup: the kernel refuses 32-bit programs; registered the i386 emulator $emulator (version $major) with binfmt_misc until the next reboot"
