#!/usr/bin/env bash
# Runs a Windows executable under Wine: wine-run.sh [--desktop=WxH] PROGRAM.exe [ARGS...]
#  - wine-run.sh --prepare only makes the prefix ready (a first set-up takes a while);
#  - with --desktop, inside a Wine desktop window (title bars, taskbar, notification area);
#  - picks the loader from the executable's PE machine type (wine for i386, wine64 for x86-64);
#  - uses $WINEPREFIX (default: build/wineprefix beside this checkout) and initialises it once;
#  - turns arguments that are absolute Unix paths into Wine paths (Z:\...);
#  - returns the program's exit code.
# Wine's Marlett font (Debian package fonts-wine) is copied into the prefix; without it Wine
# draws the caption buttons as the letters "0 1 r". A missing font is reported; with
# DL_REQUIRE_MARLETT=1 (the screenshot scripts) it is an error, so that no screenshot shows letters.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
desktop=
prepare_only=
case ${1:-} in
  --desktop=*) desktop=${1#--desktop=}; shift ;;
  --prepare) prepare_only=1; shift ;;
esac

export WINEPREFIX=${WINEPREFIX:-$here/../build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ -n "$prepare_only" ]; then
  loader=/usr/lib/wine/wine
else
  exe=$1; shift
  [ -f "$exe" ] || { echo "wine-run: no such program: $exe" >&2; exit 127; }
  machine=$(od -An -t x2 -j $(( $(od -An -t u4 -j 60 -N 4 "$exe") + 4 )) -N 2 "$exe" | tr -d ' ')
  case $machine in
    014c) loader=/usr/lib/wine/wine ;;
    8664) loader=/usr/lib/wine/wine64 ;;
    *) echo "wine-run: $exe is not an i386 or x86-64 PE file (machine $machine)" >&2; exit 126 ;;
  esac
fi

# One initialisation per prefix, even when ctest starts several tests at once.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  # The marker is written only once wineboot has finished: a set-up that was interrupted
  # leaves a prefix without TEMP and the like, which is thrown away and made again.
  if [ ! -f "$WINEPREFIX/.dinglets-ready" ]; then
    if [ -d "$WINEPREFIX" ]; then
      /usr/lib/wine/wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || "$loader" wineboot -i >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
    [ -f "$WINEPREFIX/system.reg" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] &&
      touch "$WINEPREFIX/.dinglets-ready"
  fi
  # Whatever comes next (a program, a test's link into dosdevices) needs the prefix made.
  if [ ! -f "$WINEPREFIX/.dinglets-ready" ]; then
    echo "wine-run: could not make the Wine prefix $WINEPREFIX (wineboot failed)" >&2
    exit 4
  fi
  # The in-process window tests make and destroy hundreds of windows; on a bare X server Wine
  # waits about two seconds for a window manager at each hide of a managed window. Their own
  # windows are made unmanaged; the program and the end-to-end tests keep the prefix's setting.
  if [ -f "$WINEPREFIX/.dinglets-ready" ] && [ ! -f "$WINEPREFIX/.dinglets-unmanaged-tests" ]; then
    for t in forms_test.exe ui_test.exe; do
      /usr/lib/wine/wine64 reg add "HKCU\\Software\\Wine\\AppDefaults\\$t\\X11 Driver" /v Managed /d N /f \
        >/dev/null 2>&1 || "$loader" reg add "HKCU\\Software\\Wine\\AppDefaults\\$t\\X11 Driver" /v Managed /d N /f \
        >/dev/null 2>&1 || true
    done
    touch "$WINEPREFIX/.dinglets-unmanaged-tests"
  fi
  # Debian's Wine does not find its own Marlett, so caption buttons would show as "0 1 r".
  marlett=${DL_MARLETT_SOURCE:-/usr/share/wine/fonts/marlett.ttf}
  fonts=$WINEPREFIX/drive_c/windows/Fonts
  if [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ] && [ -f "$marlett" ]; then
    cp "$marlett" "$fonts/" || true
  fi
  if [ ! -f "$fonts/marlett.ttf" ]; then
    echo "wine-run: Wine's Marlett font is missing from the prefix ($marlett not found; Debian package" \
         "fonts-wine, installed by scripts/setup.sh as root): caption buttons draw as letters" >&2
    [ "${DL_REQUIRE_MARLETT:-0}" = 1 ] && exit 3
  fi
  exit 0
) 9>"$WINEPREFIX.lock" || exit $?

[ -n "$prepare_only" ] && exit 0

args=()
for a in "$@"; do
  if [[ $a == /* ]]; then a="Z:${a//\//\\}"; fi
  args+=("$a")
done
if [ -n "$desktop" ]; then
  exec "$loader" explorer "/desktop=shell,$desktop" "Z:${exe//\//\\}" "${args[@]}"
fi
exec "$loader" "$exe" "${args[@]}"
