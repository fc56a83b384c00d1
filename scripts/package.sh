#!/usr/bin/env bash
# Builds the i386 product and makes the download: build/dist/Dinglets-<version>-win32.zip holding
# Dinglets.exe, README.txt and LICENSE; the per-user installer of the same files,
# Dinglets-<version>-win32.msi (packaging/Dinglets.wxs, built with wixl); and the package manager's
# manifest of that installer in winget/, checked against its schemas. The debug information,
# Dinglets.exe.debug, is written beside them and not into them: users do not need it, and the
# program names it, so a debugger finds it when it lies beside the program.
#  DL_PACKAGE_TREE  an i386 build tree whose Dinglets.exe is packed as it is: no set-up, no build
#                   (the test of this script packs the tree it belongs to)
#  DL_DIST          where to write (default build/dist)
#  DL_RELEASE_URL   where the release's files will be downloaded from, written into the manifest
#                   (default: a placeholder to be replaced before the manifest is submitted)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# Paths given relative are meant from where the script was started, not from the root it works in.
from_caller() { case $1 in /* | '') printf '%s' "$1" ;; *) printf '%s' "$PWD/$1" ;; esac; }
tree=$(from_caller "${DL_PACKAGE_TREE:-}")
dist=$(from_caller "${DL_DIST:-$DL_ROOT/build/dist}")
release_url=${DL_RELEASE_URL:-https://release-url.invalid/dinglets}
cd "$DL_ROOT"

dl_program_tree "$tree" win32
exe=$DL_TREE/$DL_PROGRAM
for f in "$exe" "$exe.debug"; do
  [ -f "$f" ] || { echo "package: $f is missing" >&2; exit 1; }
done
i686-w64-mingw32-objdump -f "$exe" 2>/dev/null | grep -q 'file format pei-i386' ||
  { echo "package: $exe is not an i386 program; the download is the i386 build" >&2; exit 1; }

# The version users see in the program's properties and About box: the version resource's
# FileVersion, read back from the program itself.
version=$(i686-w64-mingw32-windres --input-format=coff --output-format=rc --input="$exe" |
          sed -n 's/^ *VALUE "FileVersion", "\(.*\)"\r*$/\1/p' | head -n 1)
if ! [[ $version =~ ^[0-9]+(\.[0-9]+)*$ ]]; then
  echo "package: $exe has no usable FileVersion in its version resource (read '$version')" >&2
  exit 1
fi

zip=$dist/Dinglets-$version-win32.zip
msi=$dist/Dinglets-$version-win32.msi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/Dinglets.exe"
# Windows line ends, so that every editor there shows the texts as written, whichever line ends
# the checkout gave the files.
sed "s/@VERSION@/$version/g; s/\r*\$/\r/" "$DL_ROOT/docs/download/README.txt" >"$stage/README.txt"
sed 's/\r*$/\r/' "$DL_ROOT/LICENSE" >"$stage/LICENSE"

mkdir -p "$dist"
# One download of each kind in the folder, with the debug information that belongs to them.
rm -rf "$dist"/Dinglets-*-win32.zip "$dist"/Dinglets-*-win32.msi "$dist/winget" "$dist/Dinglets.exe.debug"
(cd "$stage" && zip -q -X "$zip" Dinglets.exe README.txt LICENSE)
bash "$DL_ROOT/packaging/build-msi.sh" x86 "$version" "$stage" "$msi"
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
# Debian's Python, whose modules the set-up installs.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$DL_ROOT/packaging/winget.py" write "$dist/winget" "$msi" "$version" "$product_code" "$release_url"
"$python" "$DL_ROOT/packaging/winget.py" validate "$dist/winget" ||
  { echo "package: the manifest in $dist/winget does not match its schemas" >&2; exit 1; }
cp "$exe.debug" "$dist/Dinglets.exe.debug"
echo "package: $zip ($(stat -c %s "$zip") bytes)"
echo "package: $msi ($(stat -c %s "$msi") bytes), product code $product_code"
echo "package: manifest $dist/winget (installer at $release_url); debug information beside them: $dist/Dinglets.exe.debug"
