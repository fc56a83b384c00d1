#!/usr/bin/env bash
# The README's run command as a newcomer without a display meets it: it must exit 0, leave a
# screenshot that shows the program, and leave nothing of its own running.
# RunScriptTest.sh BUILD_TREE SCRATCH_DIR
#   BUILD_TREE is run as built (scripts/run.sh builds nothing then); SCRATCH_DIR holds a Wine
#   prefix of the test's own, so that stopping Wine there touches no other test's processes.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tree=$1
scratch=$2
mkdir -p "$scratch"
shot=$scratch/run-screenshot.png
rm -f "$shot"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Every process the command starts inherits this mark, Wine's processes included, so what is
# left of it can be told from anything else on the machine.
mark=run-script-test-$$-$RANDOM
env -u DISPLAY DL_RUN_TREE="$tree" DL_RUN_WINEPREFIX="$scratch/wineprefix" DL_SHOT="$shot" \
    DL_RUN_TEST_MARK="$mark" bash "$root/scripts/run.sh"
rc=$?
[ "$rc" -eq 0 ] || fail "scripts/run.sh exited with $rc"

left=()
for p in /proc/[0-9]*; do
  [ "$p" = "/proc/$$" ] && continue
  if tr '\0' '\n' 2>/dev/null <"$p/environ" | grep -qx "DL_RUN_TEST_MARK=$mark"; then
    left+=("${p#/proc/}: $(tr '\0' ' ' 2>/dev/null <"$p/cmdline")")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  fail "processes of the run are still there:"
  printf '  %s\n' "${left[@]}"
fi

if [ ! -f "$shot" ]; then
  fail "no screenshot at $shot"
else
  [ "$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "the screenshot is not a PNG file"
  size=$(identify -format '%m %wx%h' "$shot" 2>&1)
  [ "$size" = "PNG 800x600" ] || fail "the screenshot is '$size', not an 800x600 PNG (the Wine desktop)"
  # The main window opens in the middle of the desktop: there the screenshot must show more than
  # the plain desktop colour.
  middle=$(convert "$shot" -crop 200x100+300+250 +repage -format '%k' info: 2>&1)
  [[ $middle =~ ^[0-9]+$ ]] && [ "$middle" -ge 3 ] ||
    fail "the middle of the screenshot is blank ($middle colours): the program is not in it"
fi

[ "$failures" -eq 0 ] || exit 1
echo "run.sh exited 0, saved an 800x600 screenshot of the program and left nothing running"
