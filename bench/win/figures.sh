#!/usr/bin/env bash
# Start-up, memory, idle cost, drift and GUI objects of Dinglets beside its floor, in one run:
#   bench/win/figures.sh [RUNS [IDLE_SECONDS [OBJECTS_SCALE]]]   (defaults 10, 60 and 10)
# Builds the Windows tree this machine runs (build/bench-win32, the i386 product under wine32, or
# where i386 code cannot run build/bench-win64 under wine64; scripts/env.sh decides after the
# set-up) and runs everything in that tree's own Wine prefix, set to a Wine desktop (1024x700) so
# that the notification area exists.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
dl_setup_and_choose
build=$root/build/bench-$DL_RUN_PRESET
runs=${1:-10}; idle=${2:-60}; scale=${3:-10}
[ -f "$build/build.ninja" ] || cmake --preset "$DL_RUN_PRESET" -B "$build" >/dev/null
cmake --build "$build" --target Dinglets bench_floor bench_floor_controls bench_floor_layout bench_driver drift_bench tray_bench forms_test >/dev/null
unset DISPLAY
dl_start_xvfb
export WINEPREFIX=$build/wineprefix
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; dl_stop_xvfb' EXIT
"$root/scripts/wine-run.sh" --prepare
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x700 /f >/dev/null 2>&1
/usr/lib/wine/wineserver -w
run() { "$root/scripts/wine-run.sh" "$@"; }

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $DL_RUN_PRESET, $(/usr/lib/wine/wine64 --version)"
echo "Dinglets.exe: $DL_RUN_PRESET $(stat -c %s "$build/src/startup/Dinglets.exe") bytes (stripped)"
echo "== start-up and peak working set"
run "$build/bench/win/bench_driver.exe" startup "$runs" "$build/src/startup/Dinglets.exe" "$build/bench/win/bench_floor.exe"
echo "== the same for the floor with common controls 6 and a focused edit (in the Dinglets column)"
run "$build/bench/win/bench_driver.exe" startup "$runs" "$build/bench/win/bench_floor_controls.exe" "$build/bench/win/bench_floor.exe"
echo "== the windows Dinglets shows at start, made by the system's classes alone (in the Dinglets column), against the floor with controls"
run "$build/bench/win/bench_driver.exe" startup "$runs" "$build/bench/win/bench_floor_layout.exe" "$build/bench/win/bench_floor_controls.exe"
echo "== Dinglets against those windows alone (in the floor column)"
run "$build/bench/win/bench_driver.exe" startup "$runs" "$build/src/startup/Dinglets.exe" "$build/bench/win/bench_floor_layout.exe"
echo "== idle cost, $idle s each"
"$here/idle.sh" "$build" "$idle"
echo "== one frame of the notification-area animation"
run "$build/bench/win/tray_bench.exe" 1000
echo "== drift"
run "$build/bench/win/drift_bench.exe" 600 20
# Five countdowns: one late end is the machine's, a late end every time would be the program's.
for _ in 1 2 3 4 5; do
  DINGLETS_TICK_MS=20 run "$build/bench/win/bench_driver.exe" fire "$build/src/startup/Dinglets.exe" 600
done
echo "== GDI and USER objects (scale $scale)"
(cd "$build/tests/win/forms" && DL_GUI_OBJECTS_SCALE=$scale run ./forms_test.exe --gtest_filter='GuiObject*') |
  grep -E '^\[gui objects\]|FAILED|PASSED'
