#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the
# run command need and is not there yet. Safe to run again.
set -euo pipefail

packages=(
  cmake make pkg-config g++ clang libclang-rt-14-dev python3 git
  libgtest-dev libgmock-dev googletest libbenchmark-dev libicu-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 wine32:i386 fonts-wine xvfb xauth xdotool x11-utils imagemagick fonts-liberation
  util-linux procps
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Wine runs the i686 edition with its 32-bit loader, an i386 package.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# The i686 edition runs under Wine's 32-bit loader. Where the kernel refuses
# 32-bit programs, an emulator is registered; if that fails, the commands that
# need it say so, and everything else still works.
"$(dirname "${BASH_SOURCE[0]}")/setup-i386.sh" || true
