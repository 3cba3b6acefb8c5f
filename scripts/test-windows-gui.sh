#!/usr/bin/env bash
# The Windows program under Wine, on a virtual X display with a window
# manager (Wine draws no frames without one): the GUI scenarios of
# tests/gui/wine_gui_test.cpp against the Windows tree's molvane.exe, then
# the Windows packages made: the zip unpacked into a folder whose name holds
# Chinese characters and a space, and both of its programs run from there;
# the setup program run silently, its installed molvane.exe run on the
# register in the user's application data, and its uninstaller run.
#   scripts/test-windows-gui.sh [DRIVER_BUILD_DIR [WINDOWS_BUILD_DIR]]
# The Windows tree must be built (scripts/build-windows.sh). The X11 driver
# of the scenarios is a Linux program, built in a Linux tree of its own
# (build-wine-gui/ by default) that names the Windows tree's molvane.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --on-display ]; then
  linux=$(realpath -m "${1:-$root/build-wine-gui}")
  windows=$(realpath -m "${2:-$root/build-windows}")
  cmake -S "$root" -B "$linux" -G Ninja -DMOLVANE_WERROR=ON -DMOLVANE_BENCHMARKS=OFF \
        -DMOLVANE_WINDOWS_PROGRAM="$windows/src/main/molvane.exe" >/dev/null
  cmake --build "$linux" --target molvane_wine_gui_tests
  exec xvfb-run -a -s "-screen 0 1280x800x24" \
       "$root/scripts/x_session.sh" openbox "$0" --on-display "$linux" "$windows"
fi
linux=$2
windows=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One prefix for the scenarios and the package check, made before the
# first program starts, with one Wine server for the whole run (a server
# that goes away between two programs is the usual cause of a lost
# connection). The screen is at 96 DPI, whatever a scenario stopped
# half-way left it at.
export WINEPREFIX=$linux/wine-gui-prefix WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
wine wineboot --init >/dev/null 2>&1
wineserver --wait
wineserver --persistent
trap 'wineserver --kill || true; rm -rf "$work"' EXIT
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1

echo "== GUI scenarios under Wine =="
(cd "$linux" && ctest -L wine --no-tests=error --output-on-failure)

echo "== Windows packages =="
packages=$("$root/scripts/package-windows.sh" "$windows" "$work")
zip=$(sed -n 1p <<<"$packages")
setup=$(sed -n 2p <<<"$packages")
folder="$work/注册 信息"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$zip")
listed=$(cd "$folder" && ls | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "README.txt molvane-vault.exe molvane.exe " ] || { echo "package holds: $listed" >&2; exit 1; }
head -c 3 "$folder/README.txt" | cmp -s - <(printf '\xEF\xBB\xBF') || { echo "README.txt has no byte order mark" >&2; exit 1; }
if grep -qv $'\r$' "$folder/README.txt"; then echo "README.txt has a line without CR LF" >&2; exit 1; fi

# Both programs work from the unpacked folder: the companion seals a
# register there in the strong form, the program finds it beside itself,
# asks for its password, lists its entry and ends when Alt+F4 closes the
# window, and the companion reads the titles back under the same password.
password=pkg-pass
# Starts the window program PROGRAM in FOLDER on a register of one entry,
# answers its password prompt, and closes the window by Alt+F4 once it lists
# the entry.
open_and_close() {
  local folder=$1 program=$2
  (cd "$folder" && timeout 180 wine "$program") &
  local started=$!
  local prompt window
  prompt=$(timeout 120 xdotool search --sync --name '^请输入密码：$' | head -n 1)
  xdotool windowactivate --sync "$prompt" type --delay 50 "$password"
  xdotool key Return
  window=$(timeout 60 xdotool search --sync --name '^Molvane 1个项目$' | head -n 1)
  xdotool windowactivate --sync "$window" key alt+F4
  wait "$started"
}
printf '[alpha]\r\n网址=https://alpha.example/\r\n' | iconv -f UTF-8 -t GBK > "$folder/plain.txt"
(cd "$folder" && echo "$password" | wine molvane-vault.exe seal --strong plain.txt RegInfo.dat)
rm "$folder/plain.txt"
cp "$folder/RegInfo.dat" "$work/sealed-before"
open_and_close "$folder" molvane.exe
titles=$(cd "$folder" && echo "$password" | wine molvane-vault.exe titles RegInfo.dat | tr -d '\r')
[ "$titles" = alpha ] || { echo "the register in the unpacked folder lists: $titles" >&2; exit 1; }
# Sealed in the strong form, it stays sealed while the program runs: the
# program keeps the file it opened as the newest backup beside it, and a
# run that saved nothing leaves the register as it found it.
cmp -s "$folder/RegInfo.dat.bak1" "$work/sealed-before" || { echo "the program kept no backup of the register" >&2; exit 1; }
cmp -s "$folder/RegInfo.dat" "$work/sealed-before" || { echo "the program changed a register it saved nothing to" >&2; exit 1; }
echo "package checked: $(basename "$zip")"

fail() { echo "installer check: $*" >&2; exit 1; }
# Wine would mirror the Start-menu shortcut into this machine's own menu.
export WINEDLLOVERRIDES=winemenubuilder.exe=d
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
installed=$(winepath -u 'C:\Program Files\Molvane')
shortcut=$(winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Molvane.lnk')
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Molvane'
app_data=$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')")/Molvane

# The setup program, run silently, puts the programs, the README and the
# marker of an installed copy in place, with the shortcut and the entry of
# Apps & Features.
timeout 120 wine "$setup" /S
for file in molvane.exe molvane-vault.exe README.txt molvane-installed.txt uninstall.exe; do
  [ -f "$installed/$file" ] || fail "$file is not installed"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
for program in molvane molvane-vault; do
  answer=$(wine "$installed/$program.exe" --version | tr -d '\r')
  [ "$answer" = "$program $version" ] || fail "$program.exe --version says: $answer"
done
entry=$(wine reg query "$uninstall_key" | tr -d '\r')
for value in "DisplayName REG_SZ Molvane" "DisplayVersion REG_SZ $version" \
             "Publisher REG_SZ The Molvane developers" "DisplayIcon REG_SZ C:\\Program Files\\Molvane\\molvane.exe,0" \
             "UninstallString REG_SZ \"C:\\Program Files\\Molvane\\uninstall.exe\"" "EstimatedSize REG_DWORD"; do
  tr -s ' \t' ' ' <<<"$entry" | grep -qF " $value" || fail "the uninstall entry lacks $value: $entry"
done

# The installed molvane.exe, started from another folder, opens the
# register in the application data (asking for its password, no folder
# question) and keeps its backup there; nothing lands beside it.
mkdir -p "$app_data"
printf '[beta]\r\n网址=https://beta.example/\r\n' | iconv -f UTF-8 -t GBK > "$app_data/plain.txt"
(cd "$app_data" && echo "$password" | wine "$installed/molvane-vault.exe" seal --strong plain.txt RegInfo.dat)
rm "$app_data/plain.txt"
cp "$app_data/RegInfo.dat" "$work/installed-before"
open_and_close "$work" "$installed/molvane.exe"
titles=$(cd "$app_data" && echo "$password" | wine "$installed/molvane-vault.exe" titles RegInfo.dat | tr -d '\r')
[ "$titles" = beta ] || fail "the register in the application data lists: $titles"
cmp -s "$app_data/RegInfo.dat.bak1" "$work/installed-before" || fail "the installed program kept no backup of the register"
[ ! -e "$installed/RegInfo.dat" ] && [ ! -e "$installed/RegInfo.dat.lock" ] || fail "the installed program wrote beside itself"

# The uninstaller, run silently, removes the programs, the shortcut and the
# entry, and leaves the register. It carries on from a copy of itself in
# the temporary folder, so the folder's going is waited for.
wine "$installed/uninstall.exe" /S
for _ in $(seq 120); do [ -e "$installed" ] || break; sleep 0.5; done
[ ! -e "$installed" ] || fail "the uninstaller left $(ls "$installed")"
[ ! -e "$shortcut" ] || fail "the uninstaller left the shortcut"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller left its entry"; fi
[ -f "$app_data/RegInfo.dat" ] || fail "the uninstaller removed the register"
echo "installer checked: $(basename "$setup")"
