#!/usr/bin/env bash
# Makes the Windows packages from a Windows build tree:
#   scripts/package-windows.sh [BUILD_DIR [OUTPUT_DIR]]
# gives OUTPUT_DIR/molvane-<version>-windows-x64.zip, the portable copy, with
# molvane.exe, molvane-vault.exe and README.txt (UTF-8 with a byte order
# mark, CR LF line ends, so that Notepad shows it right), and
# OUTPUT_DIR/molvane-<version>-setup.exe, the installer made by NSIS from
# src/main/windows/installer.nsi, which installs the same files under
# Program Files. The paths of both are printed, one per line. BUILD_DIR
# defaults to build-windows/, OUTPUT_DIR to the build tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-windows}" && pwd)
output=${2:-$build}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }

programs=("$build/src/main/molvane.exe" "$build/src/main/molvane-vault.exe")
for program in "${programs[@]}"; do
  [ -f "$program" ] || { echo "missing $program: build the Windows tree first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "${programs[@]}" "$stage/"
# The debugging information stays in the build tree.
x86_64-w64-mingw32-strip "$stage"/*.exe
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$root/src/main/windows/README.txt"; } > "$stage/README.txt"

name=molvane-$version-windows-x64.zip
mkdir -p "$output"
rm -f "$output/$name"
(cd "$stage" && cmake -E tar cf "$output/$name" --format=zip molvane.exe molvane-vault.exe README.txt)
echo "$output/$name"

# The installer also puts the marker of an installed copy beside the
# programs, and carries the programs' icon.
sed 's/$/\r/' "$root/src/main/windows/molvane-installed.txt" > "$stage/molvane-installed.txt"
cp "$build/src/main/molvane.ico" "$stage/"
setup=$output/molvane-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTPUT="$setup" \
  "$root/src/main/windows/installer.nsi" >&2
echo "$setup"
