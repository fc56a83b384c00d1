#!/usr/bin/env bash
# Installs what building, running and testing Dinglets needs on Debian 12 (run as root).
# Quick when everything is already there: it only asks apt when a package is missing.
set -euo pipefail

packages=(
  cmake ninja-build make g++ clang libclang-rt-14-dev googletest libbenchmark-dev python3
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  zip  # packs the download (scripts/package.sh)
  wixl msitools  # build the installer and read it back (scripts/package.sh, its tests)
  python3-jsonschema python3-yaml  # write and check the package manager's manifest
  wine wine64 wine32:i386
  xvfb xauth x11-utils imagemagick xdotool procps file
  openbox  # the tests' display has a window manager, as users' desktops have
  fonts-wine  # Marlett: without it Wine draws the caption buttons as the letters "0 1 r"
  # Liberation Sans has Arial's metrics; Wine falls back to it for Arial and for the faces it
  # lacks, so texts come out at the widths the forms were laid out for, not in a wider face
  fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
