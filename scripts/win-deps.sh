#!/usr/bin/env bash
# Builds the libraries the Windows game links (SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType,
# libpng, libjpeg-turbo, zlib, Ogg and Vorbis) as static libraries for x86-64 Windows, with
# Debian's MinGW-w64 compilers, from Debian's source packages, once. The result is kept in a cache
# folder outside the checkout that every later build reuses:
#
#   ${SANDKEEP_WIN_DEPS_CACHE:-~/.cache/sandkeep-ruzo/win-deps}/KEY/
#
# KEY is a digest of the source package versions (the newest of the Debian release this machine
# uses, the one its Linux libraries come from), this script's steps, the toolchain file and the
# compiler's version: a new upload or a changed step builds afresh. The sources come through
# `apt-get source` with a source list and state folder of their own under the cache (made from the
# machine's archive entries), so the machine's apt configuration is left as it is. PNG and JPEG are
# decoded by libpng and libjpeg-turbo as on Linux, not by the decoders SDL_image bundles, so
# pictures come out the same. Prints the prefix of the libraries on its last line.
#
#   scripts/win-deps.sh            build the libraries when they are missing, print their prefix
#   scripts/win-deps.sh --key      print the cache key only
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
home="${HOME:-$(cd ~ && pwd)}"
cache="${SANDKEEP_WIN_DEPS_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/sandkeep-ruzo/win-deps}"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
[ "$jobs" -gt 4 ] && jobs=4
host=x86_64-w64-mingw32

sources=(zlib libpng1.6 libjpeg-turbo libogg libvorbis freetype libsdl2 libsdl2-image libsdl2-mixer
  libsdl2-ttf)

# One run at a time per cache; a second caller waits and then finds the libraries made.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

# A private apt: the machine's own archive addresses and keys, as deb-src entries. The security
# archive is left out: its source pool is not served to every machine that reaches the main one,
# and a build must not depend on which of the two answers.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v RS= -v ORS='\n\n' '!/debian-security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
done >"$apt_dir/sources.list.d/debian-src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -nE '/debian-security/d; s/^deb (.*)/deb-src \1/p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
  : >"$apt_dir/sources.list"
fi
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1"
)

# The newest version of each source package in the archive. Without the archive (no network) the
# libraries built last time serve, if there are any.
pins=()
if apt-get "${apt_opts[@]}" -qq update >&2 2>/dev/null; then
  mapfile -t pins < <(cd /tmp && apt-get "${apt_opts[@]}" -qq source --print-uris "${sources[@]}" |
    sed -nE "s/^'[^']*' ([^_ ]+)_([^ ]+)\.dsc .*/\1=\2/p")
fi
if [ ${#pins[@]} -ne ${#sources[@]} ]; then
  if [ -f "$cache/last" ] && [ -f "$cache/$(cat "$cache/last")/.complete" ]; then
    echo "win-deps: the source archive cannot be read; using the libraries built last" >&2
    echo "$cache/$(cat "$cache/last")"
    exit 0
  fi
  echo "win-deps: cannot find the source packages ${sources[*]}" >&2
  exit 1
fi
compiler="$("$host-gcc-posix" --version | head -n 1)"
# The steps below and the toolchain file are part of the key; their comment lines are not.
key="$( { printf '%s\n' "${pins[@]}" "$compiler"; grep -hv '^ *#' "$0" "$toolchain"; } |
  sha256sum | cut -c1-16)"
if [ "${1:-}" = "--key" ]; then
  echo "$key"
  exit 0
fi

prefix="$cache/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

started=$(date +%s)
work="$cache/work-$key"
# The libraries are installed straight into their prefix (their .pc and CMake files name it), which
# counts only once .complete is written last; a failed build leaves nothing that counts.
stage="$prefix"
rm -rf "$work" "$stage"
mkdir -p "$work/src" "$stage"
trap 'rm -rf "$work"; [ -f "$stage/.complete" ] || rm -rf "$stage"' EXIT

echo "win-deps: fetching ${pins[*]}" >&2
(cd "$work/src" && apt-get "${apt_opts[@]}" -qq source "${sources[@]}" >&2)

srcdir() {  # the unpacked tree of a source package
  local d
  d="$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1)"
  [ -n "$d" ] || { echo "win-deps: no source tree for $1" >&2; exit 1; }
  echo "$d"
}

cmake_build() {  # NAME SOURCE-DIR [CMAKE ARGS...]
  local name="$1" dir="$2"
  shift 2
  echo "win-deps: building $name" >&2
  (cd "$work" && cmake -S "$dir" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DSANDKEEP_WIN_DEPS="$stage" -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@") >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

configure_build() {  # NAME SOURCE-DIR [CONFIGURE ARGS...]
  local name="$1" dir="$2"
  shift 2
  echo "win-deps: building $name" >&2
  mkdir -p "$work/build-$name"
  (cd "$work/build-$name" &&
    "$dir/configure" --host=$host --prefix="$stage" --disable-shared --enable-static \
      CC=$host-gcc-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix \
      PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH= \
      CPPFLAGS="-I$stage/include" LDFLAGS="-L$stage/lib" "$@" &&
    make -j "$jobs" && make install) >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

zlib_build() {  # Debian's zlib source leaves out the Windows build files: its sources are compiled here
  local dir name
  dir="$(srcdir zlib)"
  echo "win-deps: building zlib" >&2
  mkdir -p "$work/build-zlib" "$stage/lib/pkgconfig" "$stage/include"
  for name in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees \
    inffast trees uncompr zutil; do
    $host-gcc-posix -O2 -I"$dir" -c "$dir/$name.c" -o "$work/build-zlib/$name.o"
  done
  $host-gcc-ar-posix rcs "$stage/lib/libz.a" "$work/build-zlib"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$stage/include/"
  printf '%s\n' "prefix=$stage" 'libdir=${prefix}/lib' 'includedir=${prefix}/include' '' \
    'Name: zlib' 'Description: zlib compression library' \
    "Version: $(sed -nE 's/^#define ZLIB_VERSION "([^"]+)".*/\1/p' "$dir/zlib.h")" \
    'Libs: -L${libdir} -lz' 'Cflags: -I${includedir}' >"$stage/lib/pkgconfig/zlib.pc"
}

zlib_build
cmake_build png "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
cmake_build jpeg "$(srcdir libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
  -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DCMAKE_INSTALL_LIBDIR="$stage/lib"
configure_build ogg "$(srcdir libogg)"
configure_build vorbis "$(srcdir libvorbis)" --disable-examples --disable-docs
# FreeType reads gzip-packed fonts with the zlib above (its own copy would clash with it).
cmake_build freetype "$(srcdir freetype)" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$stage/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$stage/include" -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_STATIC_PIC=OFF
sdl_common=(-DCMAKE_PREFIX_PATH="$stage" -DSDL2_DIR="$stage/lib/cmake/SDL2")
cmake_build sdl2-image "$(srcdir libsdl2-image)" "${sdl_common[@]}" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DPNG_PNG_INCLUDE_DIR="$stage/include" -DPNG_LIBRARY="$stage/lib/libpng16.a" \
  -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include" \
  -DJPEG_LIBRARY="$stage/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$stage/include"
cmake_build sdl2-mixer "$(srcdir libsdl2-mixer)" "${sdl_common[@]}" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_WAVE=ON
cmake_build sdl2-ttf "$(srcdir libsdl2-ttf)" "${sdl_common[@]}" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$stage/include/freetype2"

for lib in z png16 jpeg ogg vorbis vorbisfile freetype SDL2 SDL2_image SDL2_mixer SDL2_ttf; do
  [ -f "$stage/lib/lib$lib.a" ] || { echo "win-deps: lib$lib.a was not installed" >&2; exit 1; }
done
printf '%s\n' "${pins[@]}" >"$stage/SOURCES"
touch "$stage/.complete"
echo "$key" >"$cache/last"
# Libraries built for older sources are not used again.
find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name "$key" ! -name apt -exec rm -rf {} +
echo "win-deps: built in $(($(date +%s) - started)) s into $prefix" >&2
echo "$prefix"
