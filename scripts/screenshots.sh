#!/usr/bin/env bash
# Saves screenshots of the windows in a Wine desktop on a private Xvfb display:
# docs/screenshots/{basic,due,advanced,options,running,paused,paused-tray,alert,tray,about,lives,tray-start,quick}.png, or only the views named as arguments
#   DL_SHOTS_BUILD  the Windows build tree to use (default: build/<run preset>)
#   DL_SHOT_DELAY   seconds to wait once the program's window is on the screen (default 4)
#   DL_SHOT_DPI     the screen's DPI (default 96); another one (144, 192) is set in a Wine prefix
#                   of its own, on a desktop as much larger, and the pictures go to
#                   docs/screenshots/dpi<DPI>/
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dl_setup_and_choose
cd "$DL_ROOT"
build=${DL_SHOTS_BUILD:-build/$DL_RUN_PRESET}
[ -f "$build/build.ninja" ] || cmake --preset "$DL_RUN_PRESET" -B "$build" >/dev/null
cmake --build "$build" --target forms_showcase >/dev/null
exe=$DL_ROOT/$build/tests/win/forms/forms_showcase.exe
dpi=${DL_SHOT_DPI:-96}
export WINEPREFIX=$DL_ROOT/$build/wineprefix
out=$DL_ROOT/docs/screenshots
if [ "$dpi" != 96 ]; then
  # The DPI is a setting of the prefix that every program started in it sees.
  WINEPREFIX=$DL_ROOT/$build/wineprefix-dpi
  out=$out/dpi$dpi
fi
desktop=$((800 * dpi / 96))x$((600 * dpi / 96))
export DL_XVFB_SCREEN=$((1024 * dpi / 96))x$((768 * dpi / 96))x24
mkdir -p "$out"

unset DISPLAY
dl_start_xvfb
trap '[ "$dpi" = 96 ] || dl_set_wine_dpi 96; /usr/lib/wine/wineserver -k 2>/dev/null || true; dl_stop_xvfb' EXIT
DL_REQUIRE_MARLETT=1 "$DL_ROOT/scripts/wine-run.sh" --prepare
[ "$dpi" = 96 ] || dl_set_wine_dpi "$dpi"
for view in ${@:-basic due advanced options running paused paused-tray alert tray about lives tray-start quick}; do
  # Each view starts as a first run: what the view before it (or a test in this prefix) left
  # stored, a countdown to offer or other timers, would otherwise be in the picture.
  /usr/lib/wine/wine64 reg delete 'HKCU\Software\Quorvane\Dinglets' /f >/dev/null 2>&1 || true
  "$DL_ROOT/scripts/wine-run.sh" --desktop="$desktop" "$exe" "$view" &
  runner=$!
  # A loaded machine takes its time to start Wine: wait for the window, not a fixed while.
  for _ in $(seq 240); do
    xwininfo -root -tree 2>/dev/null | grep -q '"forms_showcase.exe"' && break
    sleep 0.5
  done
  sleep "${DL_SHOT_DELAY:-4}"
  import -window root -crop "$desktop+0+0" +repage "$out/$view.png"
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  echo "saved $out/$view.png"
done
# A view killed mid-countdown leaves it kept in the prefix: the next program started there (a
# test's) would be asked to continue it.
/usr/lib/wine/wine64 reg delete 'HKCU\Software\Quorvane\Dinglets' /f >/dev/null 2>&1 || true
