#!/usr/bin/env bash
# Sets up, builds and runs every test.
#   scripts/test.sh                  the Windows tree in build-windows/ (its
#                                    tests under Wine), the Linux tree in
#                                    build/, with the test that runs both
#                                    builds' molvane-vault on the same files,
#                                    the Debian package's check, and the
#                                    Windows program's GUI scenarios and
#                                    packages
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
# The Windows tree first: the Linux suite's cross-system test runs its
# molvane-vault.exe beside the Linux one.
"$root/scripts/build-windows.sh" "$root/build-windows"
linux_suite "$root/build" -DMOLVANE_WINDOWS_TREE="$root/build-windows"
"$root/scripts/test-linux-package.sh" "$root/build"
# One Wine server serves the whole run: a server that goes away between two
# test programs is the usual cause of a lost connection.
# A server still there (the cross-system test's, lingering a few seconds
# after its last program) is ended first: a second one would not start.
export WINEPREFIX=$root/build-windows/wine-prefix
wineserver --kill 2>/dev/null || true
wineserver --persistent
trap 'wineserver --kill || true' EXIT
(cd "$root/build-windows" && ctest --output-on-failure -j "$(nproc)")
"$root/scripts/test-windows-gui.sh" "$root/build-wine-gui" "$root/build-windows"
