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
export DL_ROOT DL_RUN_PRESET

# Starts a private Xvfb when no display is given; sets DISPLAY and DL_XVFB_PID.
dl_start_xvfb() {
  DL_XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 91 140); do
      [ -e /tmp/.X$n-lock ] || [ -e /tmp/.X11-unix/X$n ] && continue
      Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
      DL_XVFB_PID=$!
      export DISPLAY=:$n
      for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
      break
    done
  fi
}
dl_stop_xvfb() { [ -n "${DL_XVFB_PID:-}" ] && kill "$DL_XVFB_PID" 2>/dev/null; true; }

dl_configure_build() { # preset
  cmake --preset "$1" >"$DL_ROOT/build/configure-$1.log" 2>&1 || { cat "$DL_ROOT/build/configure-$1.log"; return 1; }
  cmake --build --preset "$1"
}
