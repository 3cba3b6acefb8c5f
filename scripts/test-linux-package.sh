#!/usr/bin/env bash
# The Debian package, checked without installing it: made by
# scripts/package-linux.sh (lintian finds no error), unpacked with dpkg -x
# into a throw-away root, its files checked (desktop entry, icons, manual
# pages, AppStream metadata validated, both programs' --version), then its
# molvane run on a virtual X display: the installed program keeps its
# register under $XDG_DATA_HOME (a temporary folder here) and never beside
# itself, and a portable copy beside a register of its own keeps using that.
#   scripts/test-linux-package.sh [BUILD_DIR]
# BUILD_DIR (build/ by default) is a configured Linux tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != --on-display ]; then
  build=$(realpath -m "${1:-$root/build}")
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  deb=$("$root/scripts/package-linux.sh" "$build" "$work")
  xvfb-run -a -s "-screen 0 1280x800x24" \
    "$root/scripts/x_session.sh" openbox "$0" --on-display "$build" "$deb" "$work"
  exit
fi
build=$2 deb=$3 work=$4
fail() { echo "package check: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(basename "$deb")" = "molvane_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libfltk1.3 libcurl4 libssl3 libstdc++6; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

packaged=$work/root
dpkg -x "$deb" "$packaged"
usr=$packaged/usr
expected=(bin/molvane bin/molvane-vault share/molvane/installed
          share/applications/molvane.desktop share/metainfo/io.github.molvane.Molvane.metainfo.xml
          share/man/man1/molvane.1.gz share/man/man1/molvane-vault.1.gz
          share/doc/molvane/copyright share/doc/molvane/changelog.gz)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/molvane.png")
done
for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
for size in 16 48 256; do
  actual=$(identify -format '%wx%h' "$usr/share/icons/hicolor/${size}x${size}/apps/molvane.png")
  [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
done
desktop-file-validate "$usr/share/applications/molvane.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/io.github.molvane.Molvane.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata is not valid"
for page in molvane molvane-vault; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
             "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "the manual page of $page warns: $warnings"
done
for program in molvane molvane-vault; do
  answer=$(DISPLAY= "$usr/bin/$program" --version)
  [ "$answer" = "$program $version" ] || fail "$program --version says: $answer"
done

# Seals a register with the entries named, under `password`, into $1.
password=pkg-pass
seal_register() {
  local sealed=$1; shift
  local plain=$work/plain.ini
  for title in "$@"; do printf '[%s]\r\n网址=https://%s.example/\r\n' "$title" "$title"; done |
    iconv -f UTF-8 -t GBK > "$plain"
  echo "$password" | "$usr/bin/molvane-vault" seal "$plain" "$sealed"
  rm "$plain"
}

# Starts $1 with XDG_DATA_HOME in the work folder, answers the password
# prompt, waits for the main window captioned "Molvane $2个项目" and closes it
# with Alt+F4, which seals the register again. The window must carry the
# program's icon. FLTK sets WM_NAME, which xdotool matches, to UTF-8 bytes
# typed as Latin-1: a Chinese pattern never matches, so the prompt is found
# as the program's only window shown, and the main window by the caption's
# ASCII part.
run_program() {
  local program=$1 count=$2
  XDG_DATA_HOME=$work/data timeout 120 "$program" &
  local pid=$!
  local prompt window
  prompt=$(timeout 60 xdotool search --sync --onlyvisible --class '^molvane$' | head -n 1)
  xdotool windowactivate --sync "$prompt" type --delay 20 "$password"
  xdotool key Return
  window=$(timeout 60 xdotool search --sync --name "^Molvane $count[^0-9]" | head -n 1) ||
    fail "$program showed no window with $count entries"
  xprop -id "$window" -f _NET_WM_ICON 32c ' = $0, $1' _NET_WM_ICON | grep -qx '_NET_WM_ICON(CARDINAL) = 16, 16' ||
    fail "the window of $program has not the program's icon"
  xdotool windowactivate --sync "$window" key alt+F4
  wait "$pid"
}

titles_of() { echo "$password" | "$usr/bin/molvane-vault" titles "$1" | tr '\n' ' '; }

# The installed program: its register is the one in the data folder, while
# one beside it stays untouched.
mkdir -m 700 -p "$work/data/molvane"
seal_register "$work/data/molvane/RegInfo.dat" installed
seal_register "$usr/bin/RegInfo.dat" beside-1 beside-2
cp "$usr/bin/RegInfo.dat" "$work/beside-before"
rm "$usr/bin/RegInfo.dat.lock"  # the companion's, left as every lock file is
run_program "$usr/bin/molvane" 1
[ "$(titles_of "$work/data/molvane/RegInfo.dat")" = "installed " ] || fail "the data folder's register changed"
[ -f "$work/data/molvane/RegInfo.dat.lock" ] || fail "the installed program did not lock its register"
cmp -s "$usr/bin/RegInfo.dat" "$work/beside-before" || fail "the installed program changed the register beside it"
[ ! -e "$usr/bin/RegInfo.dat.lock" ] || fail "the installed program locked the register beside it"

# A portable copy of the same program, beside the register of two entries,
# keeps using that one although the data folder has one too.
mkdir "$work/portable"
mv "$usr/bin/molvane" "$usr/bin/RegInfo.dat" "$work/portable/"
run_program "$work/portable/molvane" 2
[ "$(titles_of "$work/portable/RegInfo.dat")" = "beside-1 beside-2 " ] || fail "the portable register changed"
echo "package checked: $(basename "$deb")"
