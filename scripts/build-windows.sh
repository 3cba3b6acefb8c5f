#!/usr/bin/env bash
# Cross-builds the Windows programs and the Windows test programs with
# MinGW-w64: scripts/build-windows.sh [BUILD_DIR [cmake options...]]
# The tree goes to build-windows/ beside the Linux build/ (or BUILD_DIR);
# the companion is left as build-windows/src/main/molvane-vault.exe, the one
# file a Windows user copies (statically linked). The window's molvane.exe
# is built there too once a Windows GUI backend is picked. The test programs
# lie in the tree's tests/ folders, run under Wine by CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-windows}; shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$dir" --toolchain "$root/cmake/mingw-w64-x86_64.cmake" "$@"
