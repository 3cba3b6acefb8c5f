#!/usr/bin/env bash
# Sets up, builds, installs and starts Molvane. The Debian package made from
# build/ is installed with apt-get (as root, or through sudo), so the
# register lives in the user's data folder (~/.local/share/molvane), not in
# the build tree, which a clean-up would take with it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
deb=$("$root/scripts/package-linux.sh" "$root/build")
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# --reinstall: a package rebuilt under the same version replaces the one
# installed.
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --reinstall "$deb"
exec /usr/bin/molvane
