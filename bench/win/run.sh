#!/usr/bin/env bash
# The start-up, memory, idle, drift and GUI-object figures have their own script, figures.sh.
# Builds the x86-64 Windows tree's benchmarks and runs them under wine64 in a scratch directory
# on the build disk: bench/win/run.sh [COUNT [REPEATS [FAULTCOUNT]]]   (operations per process, default 1000;
# runs per case, default 3; counters per process in the run under faults, default 10000).
# The product is i386, but this machine's kernel cannot execute i386 code, so the figures come
# from the x86-64 build of the same sources.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build/bench-w64
[ -f "$build/build.ninja" ] || cmake --preset win64 -B "$build" >/dev/null
cmake --build "$build" --target qvcounter_bench
scratch=$(mktemp -d "$build/bench-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
source "$root/scripts/env.sh"
dl_start_xvfb
trap 'rm -rf "$scratch"; dl_stop_xvfb' EXIT
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $(/usr/lib/wine/wine64 --version)"
WINEPREFIX=$build/wineprefix "$root/scripts/wine-run.sh" "$build/bench/win/qvcounter_bench.exe" "$scratch" "${1:-1000}" "${2:-3}" "${3:-10000}"
