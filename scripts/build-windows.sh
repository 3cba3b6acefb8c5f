#!/usr/bin/env bash
# Cross-builds the Windows programs (molvane-vault.exe) and the Windows test
# programs with MinGW-w64: scripts/build-windows.sh [BUILD_DIR [cmake options...]]
# The tree goes to build-windows/ beside the Linux build/; its programs are
# in build-windows/src/main/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-windows}; shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$dir" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" "$@"
