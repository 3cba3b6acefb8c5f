#!/usr/bin/env bash
# Runs the timing programs of the Linux tree and, under Wine, of the Windows
# tree, and prints each figure of both systems with their ratio (Wine over
# Linux): scripts/timing-side-by-side.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
# Both trees must have built molvane_store_timing and molvane_list_timing.
# The list timing needs a display; without one the script runs itself on a
# virtual one. A measurement, not a test: run it on an idle machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "${1:-$root/build}" && pwd)
windows=$(cd "${2:-$root/build-windows}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$linux" "$windows"
fi

export WINEPREFIX=$windows/wine-prefix WINEDEBUG=-all LC_ALL=zh_CN.UTF-8
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for program in molvane_store_timing molvane_list_timing; do
  "$linux/bench/timing/$program" > "$out/$program.linux"
  wine "$windows/bench/timing/$program.exe" 2>/dev/null | tr -d '\r' > "$out/$program.wine"
done

# Each figure line is a 36-character label and a time in ms.
for program in molvane_store_timing molvane_list_timing; do
  head -n 1 "$out/$program.linux"
  head -n 1 "$out/$program.wine"
  printf '%-36s %12s %12s %8s\n' "" "Linux" "Wine" "ratio"
  awk '
    FNR == NR { if (/ ms/) linux[substr($0, 1, 36)] = substr($0, 37) + 0; next }
    / ms/ {
      label = substr($0, 1, 36); wine = substr($0, 37) + 0
      printf "%-36s %9.3f ms %9.3f ms %7.2fx\n", label, linux[label], wine, wine / linux[label]
    }' "$out/$program.linux" "$out/$program.wine"
  echo
done
