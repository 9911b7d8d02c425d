#!/usr/bin/env bash
# Installs everything the builds and tests need from Debian's packages.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build make
  g++-multilib gcc-multilib
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386
  googletest
  libstb-dev
  zip
  valgrind
  strace
  clang libclang-rt-14-dev
  lib32asan8 lib32ubsan1
  xvfb xauth libgl1-mesa-dri:i386 libglx-mesa0:i386 libgl1:i386
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"
