#!/usr/bin/env bash
# Makes the Debian package from a Linux build tree:
#   scripts/package-linux.sh [BUILD_DIR [OUTPUT_DIR]]
# gives OUTPUT_DIR/molvane_<version>_amd64.deb, made by CPack from the
# installed layout (cmake/MolvaneLinuxInstall.cmake) with its dependencies
# taken from the programs' libraries, and fails unless lintian finds no
# error in it. BUILD_DIR defaults to build/, OUTPUT_DIR to the build tree;
# the programs and the desktop's files are built first when out of date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
output=$(mkdir -p "${2:-$build}" && cd "${2:-$build}" && pwd)

cmake --build "$build" --target molvane molvane-vault molvane_linux_files >/dev/null
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
(cd "$build" && cpack -G DEB -B "$stage" >"$stage/cpack.log") || { cat "$stage/cpack.log" >&2; exit 1; }
debs=("$stage"/molvane_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "CPack made no package" >&2; exit 1; }
deb=$output/$(basename "${debs[0]}")
mv "${debs[0]}" "$deb"

# Warnings are shown, errors fail.
lintian --fail-on error "$deb" >&2 || {
  echo "lintian found errors in $deb" >&2
  exit 1
}
echo "$deb"
