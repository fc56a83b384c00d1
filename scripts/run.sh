#!/usr/bin/env bash
# Builds Dinglets and runs it under Wine: on $DISPLAY when there is one, otherwise in a Wine
# desktop on a private Xvfb, saving a screenshot whose path it prints.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$DL_ROOT/scripts/setup.sh"
cd "$DL_ROOT"
mkdir -p build
dl_configure_build win32
[ "$DL_RUN_PRESET" = win64 ] && dl_configure_build win64
exe=$DL_ROOT/build/$DL_RUN_PRESET/src/startup/Dinglets.exe
export WINEPREFIX=$DL_ROOT/build/$DL_RUN_PRESET/wineprefix

if [ -n "${DISPLAY:-}" ]; then
  exec "$DL_ROOT/scripts/wine-run.sh" "$exe" "$@"
fi

dl_start_xvfb
trap '/usr/lib/wine/wineserver -k 2>/dev/null; dl_stop_xvfb' EXIT
shot=$DL_ROOT/build/dinglets-screenshot.png
"$DL_ROOT/scripts/wine-run.sh" --desktop=800x600 "$exe" "$@" &
sleep "${DL_SHOT_DELAY:-8}"
import -window root "$shot"
echo "Dinglets is running in a Wine desktop on the virtual display $DISPLAY; screenshot: $shot"
/usr/lib/wine/wineserver -k 2>/dev/null || true
