#!/usr/bin/env bash
# The start-up, memory, idle, drift and GUI-object figures have their own script, figures.sh.
# Builds the Windows tree this machine runs (the i386 product under wine32, or where i386 code
# cannot run the x86-64 build of the same sources under wine64; scripts/env.sh decides after the
# set-up) and runs its benchmarks in a scratch directory on the build disk:
# bench/win/run.sh [COUNT [REPEATS [FAULTCOUNT]]]   (operations per process, default 1000;
# runs per case, default 3; counters per process in the run under faults, default 10000).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/scripts/env.sh"
dl_setup_and_choose
build=$root/build/bench-$DL_RUN_PRESET
[ -f "$build/build.ninja" ] || cmake --preset "$DL_RUN_PRESET" -B "$build" >/dev/null
cmake --build "$build" --target qvcounter_bench
scratch=$(mktemp -d "$build/bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dl_start_xvfb
trap 'rm -rf "$scratch"; dl_stop_xvfb' EXIT
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $DL_RUN_PRESET, $(/usr/lib/wine/wine64 --version)"
WINEPREFIX=$build/wineprefix "$root/scripts/wine-run.sh" "$build/bench/win/qvcounter_bench.exe" "$scratch" "${1:-1000}" "${2:-3}" "${3:-10000}"
