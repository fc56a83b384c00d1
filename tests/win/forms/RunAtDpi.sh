#!/usr/bin/env bash
# Runs a Windows test program with the screen at a DPI: RunAtDpi.sh DPI PROGRAM.exe [ARGS...]
# Wine gives a program the DPI of the prefix's LogPixels as it starts, so the prefix
# ($WINEPREFIX) must be one of these runs' own, never the one the other tests share. The
# program learns the DPI it is meant to see from DL_EXPECT_DPI.
set -euo pipefail
dpi=$1
shift
run=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)/wine-run.sh
bash "$run" --prepare
key='HKCU\Control Panel\Desktop'
reg() { /usr/lib/wine/wine64 reg "$@" >/dev/null 2>&1 || /usr/lib/wine/wine reg "$@" >/dev/null 2>&1; }
reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f
trap 'reg delete "$key" /v LogPixels /f || true' EXIT
DL_EXPECT_DPI=$dpi bash "$run" "$@"
