#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# run command need and is not there yet, then makes sure this machine runs
# 32-bit programs (scripts/setup-i386.sh). Prints each change it makes to the
# machine; README.md lists them all. Safe to run again.
# Exit status: 0 when all is set up; 1 when something failed; 3 when only the
# 32-bit part failed, so the i686 edition cannot run under Wine here while
# everything else can.
set -euo pipefail

packages=(
  cmake make pkg-config g++ clang libclang-rt-14-dev python3 git
  libgtest-dev libgmock-dev googletest libbenchmark-dev libicu-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 wine32:i386 fonts-wine xvfb xauth xdotool x11-utils imagemagick fonts-liberation
  util-linux procps shellcheck
)

say() { echo "setup: $*"; }
fail() {
  echo "setup: $*" >&2
  exit 1
}

for tool in dpkg dpkg-query apt-get; do
  command -v "$tool" >/dev/null ||
    fail "this machine has no $tool: the set-up installs Debian's packages (listed at the top of" \
      "scripts/setup.sh), so it needs Debian or a derivative, with dpkg and apt"
done

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      fail "installing ${missing[*]} needs root: run scripts/setup.sh as root, or install sudo"
    as_root=(sudo)
  fi
  # Wine runs the i686 edition with its 32-bit loader, an i386 package.
  if [[ " ${missing[*]} " == *" wine32:i386 "* ]] &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "dpkg --add-architecture i386: dpkg takes i386 packages from now on (for wine32:i386)"
    "${as_root[@]}" dpkg --add-architecture i386
  fi
  say "apt-get update (refreshes apt's package lists)"
  "${as_root[@]}" apt-get update -qq
  # Everything apt will change, named before it does: the packages asked
  # for, what they need, and what must be upgraded for them.
  simulated=$(apt-get install -s --no-install-recommends "${missing[@]}" 2>/dev/null || true)
  new=$(awk '/^Inst / && $3 !~ /^\[/ { printf " %s", $2 }' <<<"$simulated")
  upgraded=$(awk '/^Inst / && $3 ~ /^\[/ { printf " %s", $2 }' <<<"$simulated")
  say "installing ${missing[*]}, without recommendations; new packages:${new:- ?}"
  [ -z "$upgraded" ] || say "upgrading for them:$upgraded"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
fi

# The i686 edition runs under Wine's 32-bit loader. Where the kernel refuses
# 32-bit programs, an emulator is registered.
if ! "$(dirname "${BASH_SOURCE[0]}")/setup-i386.sh"; then
  echo "setup: everything but 32-bit programs is set up: the i686 edition cannot run under Wine here" >&2
  exit 3
fi
