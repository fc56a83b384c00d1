#!/usr/bin/env bash
# Builds the installer from packaging/Dinglets.wxs with wixl:
#   build-msi.sh ARCH VERSION STAGE OUT.msi
# ARCH is x86 (the product, an i386 Dinglets.exe) or x64 (the same sources built for x86-64, which
# the tests install under wine64). STAGE holds the files to install as users get them:
# Dinglets.exe, README.txt and LICENSE. The installer's own steps (InstallerActions.cpp) are built
# here for the same machine, since Windows Installer loads them into a process of the package's.
set -euo pipefail
arch=$1 version=$2 stage=$3 out=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case $arch in
  x86) cxx=i686-w64-mingw32-g++-posix ;;
  x64) cxx=x86_64-w64-mingw32-g++-posix ;;
  *) echo "build-msi: unknown architecture $arch (x86 or x64)" >&2; exit 1 ;;
esac
# Windows Installer compares three parts of a version, each within these bounds.
if ! [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)(\.[0-9]+)?$ ]] ||
   ((BASH_REMATCH[1] > 255 || BASH_REMATCH[2] > 255 || BASH_REMATCH[3] > 65535)); then
  echo "build-msi: $version is not a version Windows Installer can compare" >&2
  exit 1
fi

case $out in /*) ;; *) out=$PWD/$out ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Static, so that the steps need no run-time DLL of the compiler's beside them; undecorated
# exports, so that the i386 build's __stdcall entry points carry the names the package gives.
"$cxx" -std=c++20 -O2 -Wall -shared -static -s -o "$work/InstallerActions.dll" \
  "$here/InstallerActions.cpp" -lmsi -Wl,--kill-at

# One product code per version and machine, always the same: the same version offered again is
# then found as already installed instead of being installed beside itself.
product_code=$(python3 -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("6E0B3B7C-2B7A-4C4F-9A43-5D1A2F7C9E41"), " ".join(sys.argv[1:]))).upper())' Dinglets "$arch" "$version")
# The size shown among the installed apps, in kilobytes.
size_kb=$(( ($(cat "$stage/Dinglets.exe" "$stage/README.txt" "$stage/LICENSE" | wc -c) + 1023) / 1024 ))

# wixl finds the files it packs only by names relative to where it runs.
cp "$stage/Dinglets.exe" "$stage/README.txt" "$stage/LICENSE" "$work/"
cd "$work"
wixl -a "$arch" -o "$out" \
  -D Version="$version" -D ProductCode="$product_code" -D SizeKb="$size_kb" \
  -D ExeFile=Dinglets.exe -D ReadmeFile=README.txt -D LicenseFile=LICENSE -D ActionsDll=InstallerActions.dll \
  "$here/Dinglets.wxs"
