#!/usr/bin/env bash
# Runs a Windows test program with the screen at a DPI: RunAtDpi.sh DPI PROGRAM.exe [ARGS...]
# Wine gives a program the DPI of the prefix's LogPixels as it starts, so the prefix
# ($WINEPREFIX) must be one of these runs' own, never the one the other tests share. The
# program learns the DPI it is meant to see from DL_EXPECT_DPI.
set -euo pipefail
dpi=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/env.sh"
bash "$DL_ROOT/scripts/wine-run.sh" --prepare
dl_set_wine_dpi "$dpi"
trap 'dl_set_wine_dpi 96' EXIT
DL_EXPECT_DPI=$dpi bash "$DL_ROOT/scripts/wine-run.sh" "$@"
