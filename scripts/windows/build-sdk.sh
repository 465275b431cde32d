#!/usr/bin/env bash
# Builds what the Windows build of the program links with, for x86_64-w64-mingw32 (posix
# threads), from the Debian source packages of this machine's release: libxml2, GoogleTest,
# Qt (Core, Gui, Widgets, PrintSupport, Test, the windows and offscreen platforms, the
# vista style) and QScintilla. Everything goes into one prefix, $TARQ_WIN_SDK (default
# /var/tmp/tarq-win-sdk); the sources and build trees into $TARQ_WIN_WORK (default
# /var/tmp/tarq-win-work). Each part leaves a stamp when it is installed, so a second run
# does only what is missing, and nothing when the prefix is complete. Takes about an hour
# of two cores; run as root (it installs the cross compilers and adds a deb-src entry).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sdk=${TARQ_WIN_SDK:-/var/tmp/tarq-win-sdk}
work=${TARQ_WIN_WORK:-/var/tmp/tarq-win-work}
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
stamps=$sdk/.stamps
parts=(runtime libxml2 googletest qtbase qscintilla)

complete() {
  local p
  for p in "${parts[@]}"; do [ -e "$stamps/$p" ] || return 1; done
}
if complete; then
  echo "build-sdk: $sdk is complete"
  exit 0
fi
mkdir -p "$sdk" "$stamps" "$work"
start=$(date +%s)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

install_tools() {
  local packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    cmake ninja-build pkg-config dpkg-dev qt6-base-dev qt6-base-dev-tools
    wine wine64 libwine-dev nsis rapidjson-dev) missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# A deb-src entry for the same archive and suites as the machine's own deb entries.
add_deb_src() {
  local list=/etc/apt/sources.list.d/tarq-deb-src.sources
  [ -e "$list" ] && return 0
  local codename uri
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  uri=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 2>/dev/null \
    | grep -m1 -E '/debian/?$' || true)
  [ -n "$uri" ] || uri=http://deb.debian.org/debian/
  $sudo tee "$list" >/dev/null <<EOF
Types: deb-src
URIs: $uri
Suites: $codename
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -q
}

# Unpacks a source package once into $work and prints its folder.
source_dir() {
  local pkg=$1 dir
  dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" 2>/dev/null | head -1)
  if [ -z "$dir" ]; then
    mkdir -p "$work/src"
    (cd "$work/src" && apt-get source -q "$pkg" >&2)
    dir=$(find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-*" | head -1)
  fi
  echo "$dir"
}

done_part() { touch "$stamps/$1"; echo "build-sdk: $1 installed ($(( $(date +%s) - start )) s)"; }

build_runtime() {
  # The compiler's own DLLs, beside which every program runs.
  mkdir -p "$sdk/runtime"
  cp /usr/lib/gcc/$triple/12-posix/libstdc++-6.dll /usr/lib/gcc/$triple/12-posix/libgcc_s_seh-1.dll \
    /usr/$triple/lib/libwinpthread-1.dll "$sdk/runtime/"
  $triple-strip --strip-unneeded "$sdk/runtime/"*.dll
  # rapidjson is headers only; the tests use it.
  mkdir -p "$sdk/include"
  cp -r /usr/include/rapidjson "$sdk/include/"
  done_part runtime
}

build_libxml2() {
  local src b=$work/build/libxml2
  src=$(source_dir libxml2)
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARQ_WIN_SDK="$sdk" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdk" -DBUILD_SHARED_LIBS=ON \
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_HTTP=OFF \
    -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
  done_part libxml2
}

build_googletest() {
  local src b=$work/build/googletest
  src=$(source_dir googletest)
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARQ_WIN_SDK="$sdk" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdk" -Dgtest_disable_pthreads=OFF
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
  done_part googletest
}

build_qtbase() {
  local src b=$work/build/qtbase
  src=$(source_dir qt6-base)
  # Debian's tarball leaves out the Wintab headers the windows platform plugin includes;
  # Wine's declare the same interface.
  if [ ! -e "$src/src/3rdparty/wintab/wintab.h" ]; then
    mkdir -p "$src/src/3rdparty/wintab"
    cat >"$src/src/3rdparty/wintab/wintab.h" <<'EOF'
#pragma once
#include <windows.h>
#ifndef DECL_WINELIB_TYPE_AW
#  ifdef UNICODE
#    define WINELIB_NAME_AW(n) n##W
#  else
#    define WINELIB_NAME_AW(n) n##A
#  endif
#  define DECL_WINELIB_TYPE_AW(t) typedef WINELIB_NAME_AW(t) t;
#endif
#ifndef API
#  define API WINAPI
#endif
#include "/usr/include/wine/wine/windows/wintab.h"
EOF
    cat >"$src/src/3rdparty/wintab/pktdef.h" <<'EOF'
#include "/usr/include/wine/wine/windows/pktdef.h"
EOF
  fi
  # Without direct2d, Qt Gui leaves out its DirectWrite font engine and font database, but
  # the Windows print engine and platform plugin still use them whenever directwrite is on,
  # and fail to link: they are told to go without too.
  sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' \
    "$src/src/printsupport/platform/windows/qprintengine_win.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
  mkdir -p "$b"
  (cd "$b" && "$src/configure" -prefix "$sdk" -qt-host-path /usr \
    -xplatform win32-g++ -device-option CROSS_COMPILE=$triple- \
    -release -shared -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-glib -no-fontconfig -no-zstd -no-feature-sql \
    -no-feature-network -no-feature-concurrent -no-feature-xml -no-feature-direct2d \
    -qt-zlib -qt-pcre -qt-harfbuzz -qt-freetype -qt-libpng -qt-libjpeg -no-pch \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARQ_WIN_SDK="$sdk" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
  done_part qtbase
}

build_qscintilla() {
  local src b=$work/build/qscintilla
  src=$(source_dir qscintilla2)
  "$sdk/bin/qt-cmake" -S "$here/qscintilla" -B "$b" -G Ninja -DQSCINTILLA_SOURCE_DIR="$src" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTARQ_WIN_SDK="$sdk" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdk"
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
  done_part qscintilla
}

install_tools
add_deb_src
for p in "${parts[@]}"; do
  [ -e "$stamps/$p" ] || "build_$p"
done
complete
echo "build-sdk: $sdk is complete after $(( $(date +%s) - start )) s"
