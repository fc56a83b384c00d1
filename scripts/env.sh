# Sourced by the scripts: where things are and which Windows build this machine can execute.
DL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Which Windows build this machine runs is decided by dl_setup_and_choose, after the set-up: a
# fresh machine has no wine32 before it, and would otherwise take the stand-in for good.
# The program inside a Windows build tree.
DL_PROGRAM=src/startup/Dinglets.exe
export DL_ROOT DL_PROGRAM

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
# Gives the private display a window manager (Debian's openbox), as every user's desktop has
# one: on a bare X server Wine waits about 2 s for one at each hide of a managed window, so a
# Start that hides Dinglets to the notification area froze it some 4 s, and short test minutes
# counted minutes that never passed. Sets DL_WM_PID; a display given from outside is left as it is.
# On a desktop with no notification area of its own, Wine shows its icons in a stand-in window,
# "Wine System Tray", which appears with the first icon: openbox would give it the focus then, as
# to any new window, and a program that adds its icon would seem to take the foreground, which a
# real notification area never does. The stand-in is kept from the focus; all else is Debian's.
dl_start_window_manager() {
  DL_WM_PID=
  [ -n "${DL_XVFB_PID:-}" ] || return 0
  local rc
  rc=$(mktemp "${TMPDIR:-/tmp}/dinglets-openbox-XXXXXX.xml")
  DL_WM_RC=$rc
  sed 's|</applications>|<application name="explorer.exe" title="Wine System Tray"><focus>no</focus></application></applications>|' \
    /etc/xdg/openbox/rc.xml >"$rc"
  openbox --sm-disable --config-file "$rc" >/dev/null 2>&1 &
  DL_WM_PID=$!
  # It manages the screen once it has named itself on the root window.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  echo "note: the window manager did not start on $DISPLAY; the tests run on a bare display" >&2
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
dl_stop_xvfb() {
  [ -n "${DL_WM_RC:-}" ] && rm -f "$DL_WM_RC"
  [ -n "${DL_WM_PID:-}" ] && kill "$DL_WM_PID" 2>/dev/null && wait "$DL_WM_PID" 2>/dev/null
  [ -n "${DL_XVFB_PID:-}" ] && kill "$DL_XVFB_PID" 2>/dev/null && wait "$DL_XVFB_PID" 2>/dev/null; true; }

# Installs what is missing, then sets DL_RUN_PRESET to the Windows build this machine runs and
# tests. Dinglets ships as i386 code, so that is win32 wherever the kernel executes i386 programs
# (the i386 loader of wine32 answers). Where it cannot (no IA-32 emulation), the same sources
# built for x86-64 run under wine64 instead (win64), and the i386 product is still built and
# checked. DL_FORCE_X64=1 takes that path on a machine that runs i386 code too, to check it.
dl_setup_and_choose() {
  bash "$DL_ROOT/scripts/setup.sh"
  if [ "${DL_FORCE_X64:-0}" != 1 ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    DL_RUN_PRESET=win32
  else
    DL_RUN_PRESET=win64
  fi
  export DL_RUN_PRESET
}

# Only the tree that runs here registers Windows tests: an i386 tree beside the stand-in is built
# and checked but not run.
dl_configure_build() { # preset [target]
  local wine_tests=ON
  [ "$1" = win32 ] && [ "${DL_RUN_PRESET:-win32}" != win32 ] && wine_tests=OFF
  [ "$1" = host ] && wine_tests=OFF
  cmake --preset "$1" -DDL_RUN_WINE_TESTS=$wine_tests >"$DL_ROOT/build/configure-$1.log" 2>&1 ||
    { cat "$DL_ROOT/build/configure-$1.log"; return 1; }
  cmake --build --preset "$1" ${2:+--target "$2"}
}

# Sets DL_TREE to the Windows build tree a script works on: the one given, used as it is built (no
# set-up, no build: the scripts' tests pass their own tree), or else, after the set-up, the last of
# the presets named, built for the program alone (the tests are the test command's business). With
# no preset named, that is the i386 product and, where the stand-in runs instead, the stand-in.
dl_program_tree() { # given-tree [preset...]
  if [ -n "$1" ]; then
    DL_TREE=$(cd "$1" && pwd)
    return
  fi
  shift
  dl_setup_and_choose
  local presets=("$@") preset
  if [ ${#presets[@]} -eq 0 ]; then
    presets=(win32)
    [ "$DL_RUN_PRESET" = win64 ] && presets+=(win64)
  fi
  mkdir -p "$DL_ROOT/build"
  for preset in "${presets[@]}"; do dl_configure_build "$preset" Dinglets; done
  DL_TREE=$DL_ROOT/build/$preset
}
