#!/usr/bin/env bash
# Idle cost of Dinglets beside the floor program, both running at once in one Wine desktop:
#   idle.sh BUILD SECONDS
# for each state (window shown; in the notification area; counting down with the 150 ms
# animation; with the 7500 ms one) it starts both, lets them settle, then counts over SECONDS the
# Linux context switches of every thread of each Wine process (voluntary ones are the wake-ups:
# each is a return from waiting) and the CPU time (/proc utime + stime).
# Needs DISPLAY and WINEPREFIX set (bench/win/run.sh does it).
set -euo pipefail
build=$1
secs=${2:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
run=$root/scripts/wine-run.sh
scratch=$(mktemp -d "$build/idle-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
hz=$(getconf CLK_TCK)

# The Linux process of a Windows program: Wine shows the Windows command line as its own.
unix_pid() { # unique path fragment
  local p c
  for _ in $(seq 100); do
    for p in /proc/[0-9]*; do
      { c=$(tr '\0' ' ' <"$p/cmdline"); } 2>/dev/null || continue   # processes come and go
      # The Windows command line of the started program, not a helper that names the path.
      if [[ $c == *"$1"* && $c != *bench_driver* && $c != *idle.sh* ]]; then echo "${p#/proc/}"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}
# wake-ups (voluntary switches over all threads), involuntary switches, CPU ticks
counters() {
  local v=0 n=0 t s
  for t in /proc/$1/task/*; do
    s=$(awk '/^voluntary_ctxt_switches/{v=$2} /^nonvoluntary_ctxt_switches/{n=$2} END{print v, n}' "$t/status" 2>/dev/null) || continue
    v=$((v + ${s% *})); n=$((n + ${s#* }))
  done
  echo "$v $n $(awk '{print $14 + $15}' /proc/$1/stat)"
}

printf '%-22s %-9s %8s %8s %10s %9s %7s\n' state program threads wake-ups "wakes/s" "CPU ms" "% core"
for state in ${DL_IDLE_STATES:-shown tray count150 count7500}; do
  d=$scratch/$state-d; f=$scratch/$state-f
  mkdir -p "$d" "$f"
  cp "$build/src/startup/Dinglets.exe" "$d/"
  cp "$build/bench/win/bench_floor.exe" "$f/"
  # The started programs inherit the driver's output: a file, not a pipe that would stay open.
  # Dinglets last, so that it is the window in front, as a user who just started it sees it.
  "$run" "$build/bench/win/bench_driver.exe" launch "$f/bench_floor.exe" shown >"$f/pid"
  "$run" "$build/bench/win/bench_driver.exe" launch "$d/Dinglets.exe" "$state" >"$d/pid"
  dwin=$(tr -d '\r' <"$d/pid"); fwin=$(tr -d '\r' <"$f/pid")
  dpid=$(unix_pid "$(basename "$scratch")\\$state-d\\Dinglets.exe")
  fpid=$(unix_pid "$(basename "$scratch")\\$state-f\\bench_floor.exe")
  sleep 3
  read -r dv0 dn0 dc0 < <(counters "$dpid"); read -r fv0 fn0 fc0 < <(counters "$fpid")
  sleep "$secs"
  read -r dv1 dn1 dc1 < <(counters "$dpid"); read -r fv1 fn1 fc1 < <(counters "$fpid")
  for who in Dinglets floor; do
    if [ $who = Dinglets ]; then pid=$dpid v=$((dv1 - dv0)) c=$((dc1 - dc0)); else pid=$fpid v=$((fv1 - fv0)) c=$((fc1 - fc0)); fi
    ms=$((c * 1000 / hz))
    awk -v s="$state" -v w=$who -v t="$(ls /proc/$pid/task | wc -l)" -v v=$v -v ms=$ms -v secs="$secs" \
      'BEGIN { printf "%-22s %-9s %8s %8d %10.2f %9d %7.3f\n", s, w, t, v, v / secs, ms, ms / (secs * 10) }' 
  done
  "$run" "$build/bench/win/bench_driver.exe" close "$dwin" || true
  "$run" "$build/bench/win/bench_driver.exe" close "$fwin" || true
done
