#!/usr/bin/env bash
# Builds everything and runs every test: the engine natively (sanitizers, fuzzing) and the
# Windows side under Wine, in one ctest run whose summary closes the output.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
dl_setup_and_choose
cd "$DL_ROOT"
mkdir -p build

dl_configure_build host
dl_configure_build win32
trees=(host win32)
if [ "$DL_RUN_PRESET" = win64 ]; then
  why="this kernel cannot execute i386 code"
  [ "${DL_FORCE_X64:-0}" = 1 ] && why="DL_FORCE_X64=1"
  echo "note: $why: the Windows tests run on the x86-64 build under wine64; the i386 product is built and checked"
  dl_configure_build win64
  trees+=(win64)
fi

{ echo "# One test run over the build trees; written by scripts/test.sh."
  for t in "${trees[@]}"; do echo "subdirs(\"$t\")"; done; } > build/CTestTestfile.cmake

dl_start_xvfb
dl_start_window_manager
trap 'WINEPREFIX=$DL_ROOT/build/$DL_RUN_PRESET/wineprefix /usr/lib/wine/wineserver -k 2>/dev/null; dl_stop_xvfb' EXIT
set +e
ctest --test-dir build --output-on-failure -j2 "$@"
rc=$?
exit $rc
