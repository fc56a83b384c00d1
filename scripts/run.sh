#!/usr/bin/env bash
# Builds Dinglets and runs it under Wine.
#  - With $DISPLAY set, it runs there until the user quits it.
#  - Without one, it shows it in a Wine desktop on a private Xvfb, saves a screenshot once the
#    window is up, then stops everything it started (the program, the Wine desktop, the prefix's
#    wineserver, the display) and says so. It exits 0 when the program was shown.
#  DL_SHOT            where the screenshot goes (default build/dinglets-screenshot.png)
#  DL_SHOT_DELAY      seconds between the window coming up and the screenshot (default 4)
#  DL_RUN_TREE        a Windows build tree whose Dinglets.exe is run as it is: no set-up, no build
#                     (the test of this script runs the tree it belongs to)
#  DL_RUN_WINEPREFIX  the Wine prefix to run in (default: the build tree's own)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$DL_ROOT"

# The i386 product is built even where the x86-64 build is the one that runs.
dl_program_tree "${DL_RUN_TREE:-}"
exe=$DL_TREE/$DL_PROGRAM
[ -f "$exe" ] || { echo "run: no program at $exe" >&2; exit 1; }
export WINEPREFIX=${DL_RUN_WINEPREFIX:-$DL_TREE/wineprefix}

if [ -n "${DISPLAY:-}" ]; then
  exec "$DL_ROOT/scripts/wine-run.sh" "$exe" "$@"
fi

desktop=800x600
shot=${DL_SHOT:-$DL_ROOT/build/dinglets-screenshot.png}
runner=
# Every way out stops what this run started; any part of it may be gone already, so no step may
# fail the script here.
stop_everything() {
  local -
  set +e
  # Ends the program, the Wine desktop and Wine's own services with the prefix's server.
  /usr/lib/wine/wineserver -k 2>/dev/null
  /usr/lib/wine/wineserver -w 2>/dev/null
  [ -n "$runner" ] && wait "$runner" 2>/dev/null
  dl_stop_xvfb
}
trap stop_everything EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

dl_start_xvfb
[ -n "${DISPLAY:-}" ] || { echo "run: could not start a private Xvfb" >&2; exit 1; }
DL_REQUIRE_MARLETT=1 "$DL_ROOT/scripts/wine-run.sh" --prepare
"$DL_ROOT/scripts/wine-run.sh" --desktop=$desktop "$exe" "$@" &
runner=$!

# Wine maps 1x1 stand-ins for some hidden windows; a viewable window of the program that is any
# larger is one the user sees.
program_window_shown() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^dinglets\.exe$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -Eq -- '-geometry [0-9]{2,}x[0-9]{2,}' && return 0
  done
  return 1
}

# A loaded machine takes its time to start Wine: wait for the window, not a fixed while.
shown=
for _ in $(seq 240); do
  if program_window_shown; then
    shown=1
    break
  fi
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.5
done
if [ -z "$shown" ]; then
  if kill -0 "$runner" 2>/dev/null; then
    echo "run: Dinglets showed no window within two minutes; stopped it" >&2
  else
    rc=0
    wait "$runner" || rc=$?
    runner=
    echo "run: Dinglets ended with exit code $rc before it showed a window" >&2
  fi
  exit 1
fi

sleep "${DL_SHOT_DELAY:-4}"
mkdir -p "$(dirname "$shot")"
# The Wine desktop sits in the top-left corner of the larger virtual screen.
import -window root -crop "$desktop+0+0" +repage "$shot"
stop_everything
trap - EXIT
echo "Dinglets was shown in a Wine desktop on a private virtual display ($DISPLAY) and has been" \
     "stopped again with the display; screenshot: $shot"
echo "To use it, run this command where a display is set (DISPLAY)."
