# Sourced by the scripts: where things are and which Windows build this machine can execute.
DL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Dinglets ships as i386 code. A machine whose kernel cannot execute i386 programs (no IA-32
# emulation) still runs the same sources as an x86-64 build under wine64, so the tests and the
# demonstration always run; the i386 product is built and checked either way.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  DL_RUN_PRESET=win32
else
  DL_RUN_PRESET=win64
fi
# The program inside a Windows build tree.
DL_PROGRAM=src/startup/Dinglets.exe
export DL_ROOT DL_RUN_PRESET DL_PROGRAM

# Starts a private Xvfb when no display is given (screen DL_XVFB_SCREEN, 1024x768x24 unless
# set); sets DISPLAY and DL_XVFB_PID.
dl_start_xvfb() {
  DL_XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 91 140); do
      [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
      Xvfb :$n -screen 0 "${DL_XVFB_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
      DL_XVFB_PID=$!
      export DISPLAY=:$n
      for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      break
    done
  fi
}
# Sets the screen's DPI for the programs started later in $WINEPREFIX (Wine reads the prefix's
# LogPixels as a program starts); 96 removes the setting again.
dl_set_wine_dpi() { # dpi
  local key='HKCU\Control Panel\Desktop' args
  if [ "$1" = 96 ]; then
    args=(delete "$key" /v LogPixels /f)
  else
    args=(add "$key" /v LogPixels /t REG_DWORD /d "$1" /f)
  fi
  /usr/lib/wine/wine64 reg "${args[@]}" >/dev/null 2>&1 || /usr/lib/wine/wine reg "${args[@]}" >/dev/null 2>&1 ||
    [ "$1" = 96 ]
}
# Waits for it to be gone, so that a script that returns has left no display behind.
dl_stop_xvfb() { [ -n "${DL_XVFB_PID:-}" ] && kill "$DL_XVFB_PID" 2>/dev/null && wait "$DL_XVFB_PID" 2>/dev/null; true; }

dl_configure_build() { # preset [target]
  cmake --preset "$1" >"$DL_ROOT/build/configure-$1.log" 2>&1 || { cat "$DL_ROOT/build/configure-$1.log"; return 1; }
  cmake --build --preset "$1" ${2:+--target "$2"}
}

# Sets DL_TREE to the Windows build tree a script works on: the one given, used as it is built (no
# set-up, no build: the scripts' tests pass their own tree), or else the last of the presets after
# the set-up and a build of the program alone (the tests are the test command's business).
dl_program_tree() { # given-tree preset...
  if [ -n "$1" ]; then
    DL_TREE=$(cd "$1" && pwd)
    return
  fi
  shift
  bash "$DL_ROOT/scripts/setup.sh"
  mkdir -p "$DL_ROOT/build"
  local preset
  for preset in "$@"; do dl_configure_build "$preset" Dinglets; done
  DL_TREE=$DL_ROOT/build/$preset
}
