#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds, once, everything the Windows window needs that Debian does not ship for MinGW-w64:
# a static Qt 5.15.8 (qtbase, qtsvg, and the runtime form loader of qttools), QCustomPlot,
# zlib and libxlsxwriter, all from Debian's own source packages (qttools from Qt's published
# tarball in ../shared/deps when the archive does not serve it), cross-built with Debian's
# MinGW-w64 (POSIX threads, as the command-line build).
#
#   bash scripts/windows-toolchain.sh        prints the install prefix on its last line
#
# The result lives outside the clone, in ${XDG_CACHE_HOME:-~/.cache}/korvel-vistrel, in a folder
# named after a hash of the recipe of each stage and the source versions, and is reused by every
# later run. Qt's base module is its own stage (about an hour on two cores), so that a change to
# a later stage does not rebuild it. The machine's apt configuration is left alone: the source
# packages come through a private sources list and state folder inside the cache.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvel-vistrel
jobs=$(nproc)
log() { echo "windows-toolchain: $*" >&2; }

# Source package=version, its upstream tarball and that tarball's sha256 (Debian's .orig tarballs).
SOURCES=(
  "qtbase-opensource-src=5.15.8+dfsg-11+deb12u3 qtbase-opensource-src_5.15.8+dfsg.orig.tar.xz d1c61b777850c2953862a8d52c7afb56350a99b23af763beb44c51c6fe8c0e38"
  "qtsvg-opensource-src=5.15.8-3 qtsvg-opensource-src_5.15.8.orig.tar.xz 9c2fba3e7fd06ee629b159804703466469679e3153f5c313c6e42a59ee66d562"
  "qcustomplot=2.1.0+dfsg1-3.1 qcustomplot_2.1.0+dfsg1.orig.tar.gz b633167e3d4352ea5aa66bb7d51f7db43b82558cdab9231823ae8af338ab22d4"
  "libxlsxwriter=1.1.4-2 libxlsxwriter_1.1.4.orig.tar.gz b379eb35fdd9c653ebe72485b9c992f612c7ea66f732784457997d6e782f619b"
  "zlib=1:1.2.13.dfsg-1 zlib_1.2.13.dfsg.orig.tar.bz2 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1"
)
# Debian's Qt source leaves out the Wintab headers (src/3rdparty/wintab) that the Windows platform
# plugin's tablet support includes; Wine's own declarations of the same API (LGPL-2.1-or-later)
# come from Debian's libwine-dev, whose checksum apt checks against the archive's signed index.
WINTAB_PACKAGE=libwine-dev=8.0~repack-4
# Qt's published qttools source (tag v5.15.8-lts-lgpl); only the form loader is built from it.
QTTOOLS_TARBALL=qttools-everywhere-src-5.15.8.tar.xz
QTTOOLS_SHA256=63f4a7bc1a568be7045b7e0d120f21004cc8d21c74dc70850c0f35419f857585
# Looked for beside the project's folder, then in the cache (a copy is kept there, so that a
# clone elsewhere finds it too).
QTTOOLS_DIRS=("$root/../shared/deps" "$cache/src")

# MinGW's POSIX-thread compilers under the names Qt's mkspec and the makefiles expect.
toolbin=$cache/mingw-bin
mkdir -p "$toolbin"
for t in gcc g++; do ln -sf "$(command -v x86_64-w64-mingw32-$t-posix)" "$toolbin/x86_64-w64-mingw32-$t"; done
for t in ar ranlib windres strip objcopy nm ld dlltool; do
  ln -sf "$(command -v x86_64-w64-mingw32-$t)" "$toolbin/x86_64-w64-mingw32-$t"
done
export PATH=$toolbin:$PATH

recipe_key() {  # FUNCTION...: their recipe and the source versions, as a folder-name hash
  { declare -f "$@"; printf '%s\n' "${SOURCES[@]}" "$QTTOOLS_SHA256" "$WINTAB_PACKAGE"; } | sha256sum | cut -c1-16
}

dsc_name() {  # package=[epoch:]version -> the .dsc file's name (no epoch in file names)
  local version=${1#*=}
  echo "${1%%=*}_${version#*:}.dsc"
}

# ---- sources -------------------------------------------------------------------------------
fetch_sources() {
  local src=$cache/src apt=$cache/apt
  mkdir -p "$src" "$apt/lists/partial"
  local need=0 entry pkg file sum
  for entry in "${SOURCES[@]}"; do
    read -r pkg file sum <<<"$entry"
    [ -f "$src/$(dsc_name "$pkg")" ] || need=1
  done
  if [ "$need" = 1 ]; then
    # The archive this machine already uses, for the same suites, as deb-src.
    local uris
    uris=$(awk '/^URIs:/ {print $2}' /etc/apt/sources.list.d/*.sources 2>/dev/null | sort -u)
    [ -n "$uris" ] || uris=$(awk '$1 == "deb" {print $2}' /etc/apt/sources.list 2>/dev/null | sort -u)
    : >"$apt/sources.list"
    local u
    for u in $uris; do
      case $u in
      *security*) echo "deb-src $u bookworm-security main" >>"$apt/sources.list" ;;
      *) printf 'deb-src %s %s main\n' "$u" bookworm "$u" bookworm-updates >>"$apt/sources.list" ;;
      esac
    done
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=- -o "Dir::State::Lists=$apt/lists"
      -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
    mkdir -p "$apt/cache/archives/partial"
    apt-get "${opts[@]}" -qq update
    for entry in "${SOURCES[@]}"; do
      read -r pkg file sum <<<"$entry"
      [ -f "$src/$(dsc_name "$pkg")" ] && continue
      (cd "$src" && apt-get "${opts[@]}" -qq source --download-only "$pkg" >/dev/null)
    done
  fi
  for entry in "${SOURCES[@]}"; do
    read -r pkg file sum <<<"$entry"
    echo "$sum  $src/$file" | sha256sum -c --quiet - || { log "checksum of $file differs"; exit 1; }
  done
  if [ ! -f "$src/wintab/wine-wintab.h" ]; then
    rm -rf "$src/wintab" && mkdir -p "$src/wintab"
    (cd "$src/wintab" && apt-get -qq download "$WINTAB_PACKAGE" >/dev/null && dpkg-deb -x libwine-dev_*.deb deb)
    cp "$src/wintab/deb/usr/include/wine/wine/windows/wintab.h" "$src/wintab/wine-wintab.h"
    cp "$src/wintab/deb/usr/include/wine/wine/windows/pktdef.h" "$src/wintab/pktdef.h"
    rm -rf "$src/wintab/deb" "$src/wintab"/*.deb
  fi
  # qttools: the archive's source when it serves one, else Qt's published tarball.
  local d
  QTTOOLS=""
  for d in "${QTTOOLS_DIRS[@]}"; do
    if [ -f "$d/$QTTOOLS_TARBALL" ]; then QTTOOLS=$d/$QTTOOLS_TARBALL; break; fi
  done
  [ -n "$QTTOOLS" ] || { log "$QTTOOLS_TARBALL not found in ${QTTOOLS_DIRS[*]}"; exit 1; }
  echo "$QTTOOLS_SHA256  $QTTOOLS" | sha256sum -c --quiet - || { log "checksum of $QTTOOLS differs"; exit 1; }
  [ "$QTTOOLS" = "$src/$QTTOOLS_TARBALL" ] || cp "$QTTOOLS" "$src/$QTTOOLS_TARBALL"
}

source_of() {  # package=version of a source package in SOURCES
  local entry
  for entry in "${SOURCES[@]}"; do [ "${entry%%=*}" = "$1" ] && echo "${entry%% *}"; done
}

# Unpacks a Debian source package with its patches (security fixes included) into $2.
unpack_debian() {
  local dsc=$cache/src/$(dsc_name "$1") dest=$2
  rm -rf "$dest" && mkdir -p "$(dirname "$dest")"
  # The files' checksums in the .dsc are checked; its signature cannot be without Debian's
  # keyring, which the upstream tarball's sha256 above stands in for.
  dpkg-source -x "$dsc" "$dest" >/dev/null 2>"$dest.log" || { cat "$dest.log"; exit 1; }
}

# ---- stage 1: qtbase -----------------------------------------------------------------------
# Static, release, no OpenGL (the window draws with the raster engine), Qt's own copies of the
# image and text libraries; FreeType for the offscreen platform the window tests use on Windows.
build_qtbase() {
  local prefix=$1 work=$cache/work/qtbase
  unpack_debian "$(source_of qtbase-opensource-src)" "$work/src"
  # Wine's Wintab header under the name Qt includes, with the two Wine naming macros it uses
  # and the calling-convention name Qt's tablet support expects.
  local wintab=$work/src/src/3rdparty/wintab
  mkdir -p "$wintab"
  cp "$cache/src/wintab/wine-wintab.h" "$cache/src/wintab/pktdef.h" "$wintab/"
  cat >"$wintab/wintab.h" <<'EOF'
/* Wine's Wintab declarations (LGPL-2.1-or-later, from Debian's libwine-dev), with the two Wine
   naming macros they use and the calling-convention name Qt's tablet support expects. */
#ifndef KV_WINTAB_H
#define KV_WINTAB_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#define WINELIB_NAME_AW(name) name##W
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#define API WINAPI
#endif
#include "wine-wintab.h"
#endif
EOF
  mkdir -p "$work/build"
  cd "$work/build"
  MAKEFLAGS=-j$jobs "$work/src/configure" -xplatform win32-g++ \
    -device-option CROSS_COMPILE=x86_64-w64-mingw32- -prefix "$prefix" \
    -release -static -static-runtime -opensource -confirm-license -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-openssl -no-sql-sqlite -no-sql-odbc -no-direct2d -no-vulkan \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log"; exit 1; }
  make -j"$jobs" >"$work/make.log" 2>&1 || { tail -n 60 "$work/make.log"; exit 1; }
  make install >/dev/null
  cd "$cache"
  rm -rf "$work"
}

# ---- stage 2: qtsvg, the form loader, QCustomPlot, zlib, libxlsxwriter ------------------------
build_qtsvg() {
  local prefix=$1 work=$cache/work/qtsvg
  unpack_debian "$(source_of qtsvg-opensource-src)" "$work/src"
  mkdir -p "$work/build" && cd "$work/build"
  "$prefix/bin/qmake" "$work/src" >/dev/null
  make -j"$jobs" >"$work/make.log" 2>&1 || { tail -n 60 "$work/make.log"; exit 1; }
  make install >/dev/null
  cd "$cache" && rm -rf "$work"
}

# QUiLoader only: the module and the header-only plugin interface it includes, built in folders
# that mirror the source tree (qmake finds the build root that way). The published tarball has
# no generated include folder: marked as a checkout, qmake runs syncqt to make it and installs
# the headers it lists.
build_uitools() {
  local prefix=$1 work=$cache/work/qttools src sub
  rm -rf "$work" && mkdir -p "$work/build"
  tar -xJf "$QTTOOLS" -C "$work"
  src=$(ls -d "$work"/qttools-everywhere-src-*)
  mkdir -p "$src/.git"
  for sub in uiplugin uitools; do
    mkdir -p "$work/build/src/designer/src/$sub"
    cd "$work/build/src/designer/src/$sub"
    "$prefix/bin/qmake" "$src/src/designer/src/$sub/$sub.pro" >"$work/qmake-$sub.log" 2>&1 ||
      { tail -n 40 "$work/qmake-$sub.log"; exit 1; }
    make -j"$jobs" >"$work/make-$sub.log" 2>&1 || { tail -n 60 "$work/make-$sub.log"; exit 1; }
    make install >/dev/null
  done
  cd "$cache" && rm -rf "$work"
}

build_qcustomplot() {
  local prefix=$1 work=$cache/work/qcustomplot
  unpack_debian "$(source_of qcustomplot)" "$work/src"
  mkdir -p "$work/build" && cd "$work/build"
  cat >qcustomplot.pro <<EOF
TEMPLATE = lib
CONFIG += staticlib release
QT += widgets printsupport
TARGET = qcustomplot
HEADERS = $work/src/qcustomplot.h
SOURCES = $work/src/qcustomplot.cpp
EOF
  "$prefix/bin/qmake" qcustomplot.pro >/dev/null
  make -j"$jobs" >"$work/make.log" 2>&1 || { tail -n 60 "$work/make.log"; exit 1; }
  install -m 644 release/libqcustomplot.a "$prefix/lib/"
  install -m 644 "$work/src/qcustomplot.h" "$prefix/include/"
  install -d "$prefix/share/licenses/qcustomplot"
  install -m 644 "$work/src/GPL.txt" "$prefix/share/licenses/qcustomplot/"
  cd "$cache" && rm -rf "$work"
}

build_zlib() {
  local prefix=$1 work=$cache/work/zlib
  unpack_debian "$(source_of zlib)" "$work/src"
  cd "$work/src"
  # Debian's zlib source has no win32 makefile: the library's sources compiled as it would.
  local f
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
    trees uncompr zutil; do
    x86_64-w64-mingw32-gcc -O2 -D_LARGEFILE64_SOURCE=1 -c "$f.c" -o "$f.o" 2>>"$work/make.log" ||
      { tail -n 40 "$work/make.log"; exit 1; }
  done
  x86_64-w64-mingw32-ar rcs libz.a ./*.o
  install -m 644 libz.a "$prefix/lib/"
  install -m 644 zlib.h zconf.h "$prefix/include/"
  install -d "$prefix/share/licenses/zlib"
  sed -n '/^Copyright notice:/,$p' README >"$prefix/share/licenses/zlib/LICENSE"
  cd "$cache" && rm -rf "$work"
}

build_xlsxwriter() {
  local prefix=$1 work=$cache/work/libxlsxwriter
  unpack_debian "$(source_of libxlsxwriter)" "$work/src"
  cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH $prefix /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF
  cmake -S "$work/src" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    >"$work/cmake.log" 2>&1 || { tail -n 40 "$work/cmake.log"; exit 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/make.log" 2>&1 || { tail -n 60 "$work/make.log"; exit 1; }
  cmake --install "$work/build" >/dev/null
  install -d "$prefix/share/licenses/libxlsxwriter" "$prefix/share/licenses/zlib"
  install -m 644 "$work/src/License.txt" "$prefix/share/licenses/libxlsxwriter/"
  # A pkg-config file for the static library (the project finds xlsxwriter through pkg-config).
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/xlsxwriter.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: xlsxwriter
Description: A C library for creating Excel XLSX files (static, MinGW-w64)
Version: 1.1.4
Libs: -L\${libdir} -lxlsxwriter -lz
Cflags: -I\${includedir}
EOF
  cd "$cache" && rm -rf "$work"
}

# The licence texts of everything the Windows programs carry, for the installer's licenses folder.
collect_licenses() {
  local prefix=$1 lic=$1/share/licenses work=$cache/work/licenses f
  rm -rf "$work" && mkdir -p "$work" "$lic/qt" "$lic/mingw-w64"
  local base=qtbase-everywhere-src-5.15.8
  tar -xJf "$cache/src/qtbase-opensource-src_5.15.8+dfsg.orig.tar.xz" -C "$work" "$base/LICENSE.LGPL3" \
    "$base/LICENSE.GPL3" "$base/src/3rdparty/"{double-conversion/LICENSE,easing/LICENSE,freebsd/LICENSE} \
    "$base/src/3rdparty/"{freetype/docs/FTL.TXT,harfbuzz-ng/COPYING,icc/LICENSE.txt,libjpeg/LICENSE} \
    "$base/src/3rdparty/"{libpng/LICENSE,md4c/LICENSE.md,pcre2/LICENCE,pcre2/LICENCE-SLJIT,pixman/LICENSE} \
    "$base/src/3rdparty/"{rfc6234/LICENSE,tinycbor/LICENSE,zlib/LICENSE}
  cp "$work/$base/LICENSE.LGPL3" "$work/$base/LICENSE.GPL3" "$lic/qt/"
  for f in "$work/$base"/src/3rdparty/*/*; do
    [ -f "$f" ] || continue
    local part
    part=$(basename "$(dirname "$f")")
    [ "$part" = docs ] && part=freetype
    mkdir -p "$lic/qt/3rdparty/$part"
    cp "$f" "$lic/qt/3rdparty/$part/"
  done
  # Wine's Wintab header, compiled into Qt's Windows platform plugin.
  mkdir -p "$lic/qt/3rdparty/wintab"
  cp /usr/share/common-licenses/LGPL-2.1 "$lic/qt/3rdparty/wintab/"
  for f in /usr/share/doc/mingw-w64-common/copyright /usr/share/doc/gcc-mingw-w64-base/copyright; do
    cp "$f" "$lic/mingw-w64/$(basename "$(dirname "$f")").copyright"
  done
  rm -rf "$work"
}

build_rest() {
  local prefix=$1
  collect_licenses "$prefix"
  build_qtsvg "$prefix"
  build_uitools "$prefix"
  build_qcustomplot "$prefix"
  build_zlib "$prefix"
  build_xlsxwriter "$prefix"
}

# ---- main ----------------------------------------------------------------------------------
final=$cache/mingw-$(recipe_key build_qtbase build_rest build_qtsvg build_uitools build_qcustomplot build_zlib \
  build_xlsxwriter collect_licenses)
if [ -f "$final/.complete" ]; then
  echo "$final"
  exit 0
fi
start=$(date +%s)
log "not in the cache ($final): building it (Qt's base module alone takes about an hour on two cores)"
fetch_sources
qtbase=$cache/qtbase-$(recipe_key build_qtbase)
if [ ! -f "$qtbase/.complete" ]; then
  rm -rf "$qtbase"
  log "qtbase -> $qtbase"
  build_qtbase "$qtbase"
  touch "$qtbase/.complete"
  log "qtbase built in $(( ($(date +%s) - start) / 60 )) min"
fi
rm -rf "$final" "$final.tmp"
cp -a "$qtbase" "$final.tmp"
rm -f "$final.tmp/.complete"
# Qt's installed files name their prefix: the copy is told where it now lives.
printf '[Paths]\nPrefix=..\n' >"$final.tmp/bin/qt.conf"
grep -rlE "$cache/qtbase-[0-9a-f]{16}" "$final.tmp" --include='*.pri' --include='*.prl' --include='*.cmake' \
  --include='*.pc' --include='qmake.conf' 2>/dev/null | xargs -r sed -i -E "s|$cache/qtbase-[0-9a-f]{16}|$final|g"
mv "$final.tmp" "$final"
build_rest "$final"
touch "$final/.complete"
log "toolchain ready in $(( ($(date +%s) - start) / 60 )) min: $final"
echo "$final"
