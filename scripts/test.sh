#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh                  the Linux tree in build/, the Windows tree
#                                    in build-windows/ (its tests under Wine) and
#                                    the Windows program's GUI scenarios
#   scripts/test.sh BUILD_DIR [cmake options...]   one Linux tree
# The GUI tests get a virtual X display of their own, under a small window
# manager (openbox) as on a desktop; MOLVANE_WM=none runs the Linux ones on
# the bare display instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

linux_suite() {
  local dir=$1; shift
  "$root/scripts/build.sh" "$dir" "$@"
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x800x24" \
    "$root/scripts/x_session.sh" "${MOLVANE_WM:-openbox}" ctest --output-on-failure -j "$(nproc)")
}

if [ $# -gt 0 ]; then
  linux_suite "$@"
  exit
fi
linux_suite "$root/build"
"$root/scripts/build-windows.sh" "$root/build-windows"
# One Wine server serves the whole run: a server that goes away between two
# test programs is the usual cause of a lost connection.
export WINEPREFIX=$root/build-windows/wine-prefix
wineserver --persistent
trap 'wineserver --kill || true' EXIT
(cd "$root/build-windows" && ctest --output-on-failure -j "$(nproc)")
"$root/scripts/test-windows-gui.sh" "$root/build-wine-gui" "$root/build-windows"
