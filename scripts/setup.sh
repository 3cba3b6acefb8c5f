#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Molvane
# need, skipping those already installed. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libfltk1.3-dev fonts-wqy-microhei
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev openssl python3
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils imagemagick libx11-dev libxtst-dev
  keepassxc  # keepassxc-cli, the peer that the import and export tests run against
  openbox
  g++-mingw-w64-x86-64-posix googletest wine wine64 locales
  # Wine without its preloader cannot always reserve the address space it
  # needs ("could not load kernel32.dll, status c0000135").
  wine64-preloader
  # The packages: the Windows installer, the Debian package and its checks.
  nsis dpkg-dev lintian desktop-file-utils appstream man-db
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Windows tests run under Wine in a Chinese locale (code page 936),
# which a fresh system has not generated.
if ! locale -a | grep -qix 'zh_CN.utf8'; then
  "${as_root[@]}" sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  "${as_root[@]}" locale-gen
fi
