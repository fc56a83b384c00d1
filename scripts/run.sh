#!/usr/bin/env bash
# Builds Dinglets and runs it under Wine: on $DISPLAY when there is one, otherwise in a Wine
# desktop on a private Xvfb, saving a screenshot whose path it prints (DL_SHOT chooses the path,
# DL_SHOT_DELAY the seconds to wait before taking it).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
bash "$DL_ROOT/scripts/setup.sh"
cd "$DL_ROOT"
mkdir -p build

# Only the program: the tests are the test command's business.
build_program() { # preset
  cmake --preset "$1" >"$DL_ROOT/build/configure-$1.log" 2>&1 || { cat "$DL_ROOT/build/configure-$1.log"; return 1; }
  cmake --build --preset "$1" --target Dinglets
}
build_program win32
[ "$DL_RUN_PRESET" = win64 ] && build_program win64
exe=$DL_ROOT/build/$DL_RUN_PRESET/src/startup/Dinglets.exe
export WINEPREFIX=$DL_ROOT/build/$DL_RUN_PRESET/wineprefix

if [ -n "${DISPLAY:-}" ]; then
  exec "$DL_ROOT/scripts/wine-run.sh" "$exe" "$@"
fi

dl_start_xvfb
trap dl_stop_xvfb EXIT
DL_REQUIRE_MARLETT=1 "$DL_ROOT/scripts/wine-run.sh" --prepare
trap '/usr/lib/wine/wineserver -k 2>/dev/null; dl_stop_xvfb' EXIT
desktop=800x600
shot=${DL_SHOT:-$DL_ROOT/build/dinglets-screenshot.png}
"$DL_ROOT/scripts/wine-run.sh" --desktop=$desktop "$exe" "$@" &
sleep "${DL_SHOT_DELAY:-8}"
# The Wine desktop sits in the top-left corner of the larger virtual screen.
import -window root -crop "$desktop+0+0" +repage "$shot"
echo "Dinglets is running in a Wine desktop on the virtual display $DISPLAY; screenshot: $shot"
/usr/lib/wine/wineserver -k 2>/dev/null || true
