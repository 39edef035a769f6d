#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, skipping those already there.
# With --windows also those of the Windows build (`make windows`): the MinGW-w64 cross compilers,
# dpkg-source for the libraries' source packages, Wine to run the tests, Xvfb and xwd for the
# screenshot test.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config python3 ccache
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libvorbis-dev libogg-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev fonts-dejavu-core fonts-dejavu-extra console-setup-linux
  clang libclang-rt-14-dev
  xvfb libx11-dev
)
if [ "${1:-}" = "--windows" ]; then
  pkgs+=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev dpkg-dev wine64 xvfb x11-apps
  )
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
