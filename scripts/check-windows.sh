#!/usr/bin/env bash
# Builds the Windows programs on this Linux machine and checks them under Wine:
#
#   scripts/check-windows.sh
#
# 1. The Windows SDK (Qt, QScintilla, libxml2, GoogleTest for mingw-w64) through
#    scripts/windows/build-sdk.sh, which does nothing when $TARQ_WIN_SDK is complete.
# 2. A cross build into build-windows/ and the whole test suite under Wine, the window's
#    tests on the offscreen platform; tests labelled linux-only (signals, /proc, prlimit)
#    are left out and counted.
# 3. The installer and the ZIP (CPack: NSIS and ZIP) in build-windows/.
# 4. The installer run silently in a fresh Wine prefix; the installed tarq-label-dump.exe
#    decodes docs/sample-label.xml exactly as the Linux build does, in every form; the
#    installed window, started under Xvfb, opens the record (File > Open) and is saved as
#    build-windows/screenshot.png; the uninstaller removes the program again.
# Exits 0 only when every step passed. Run as root the first time (packages, the SDK).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib-window.sh"
repo=$(cd "$here/.." && pwd)
cd "$repo"
export TARQ_WIN_SDK=${TARQ_WIN_SDK:-/var/tmp/tarq-win-sdk}
build=$repo/build-windows
jobs=${JOBS:-$(nproc)}
started=$(date +%s)

say() { echo "== check-windows: $*"; }
die() {
  echo "check-windows: $*" >&2
  exit 1
}

# What this script runs besides the SDK's own tools.
packages=(xvfb xdotool imagemagick fonts-wine fonts-liberation2 icoutils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" -eq 0 ] || die "missing packages (run as root to install them): ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# 1. The SDK. A copy already building it is waited for, not started twice.
while pgrep -f "scripts/windows/build-sdk.sh" >/dev/null; do
  say "waiting for the SDK build already running"
  sleep 60
done
"$here/windows/build-sdk.sh"

# Wine: one prefix for the build and the tests, kept in build-windows/, made once.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_prefix() {
  local prefix=$1
  [ -e "$prefix/.tarq-ready" ] && return 0
  rm -rf "$prefix"
  WINEPREFIX=$prefix wineboot --init >/dev/null 2>&1
  WINEPREFIX=$prefix wine winecfg -v win10 >/dev/null 2>&1
  WINEPREFIX=$prefix wineserver -w
  touch "$prefix/.tarq-ready"
}
# A server that stays up for the whole run, and Wine's own services started once with no
# output of ours: a service started by a test's first process would keep that test's output
# pipe open, and ctest would wait on it until the test timed out.
start_server() {
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true  # one left from an earlier run in this prefix
  WINEPREFIX=$1 wineserver -p
  WINEPREFIX=$1 wine cmd.exe /c exit </dev/null >/dev/null 2>&1
  servers+=("$1")
}
servers=()
stop_servers() {
  local p
  for p in "${servers[@]}"; do WINEPREFIX=$p wineserver -k 2>/dev/null || true; done
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop_servers EXIT
export WINEPREFIX=$build/wine-test
mkdir -p "$build"
wine_prefix "$WINEPREFIX"
start_server "$WINEPREFIX"

# 2. The cross build and the tests.
say "building into $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DTARQ_WIN_SDK="$TARQ_WIN_SDK" -DCMAKE_BUILD_TYPE=Release -DTARQ_BUILD_TESTS=ON -DTARQ_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs"

# The offscreen platform draws with the fonts of one folder (Wine hands WINEQT_* to the
# program as QT_*).
fonts=/usr/share/fonts/truetype/liberation2
export WINEQT_QPA_FONTDIR="Z:${fonts//\//\\}"
say "running the tests under Wine"
excluded=$(ctest --test-dir "$build" -N -L linux-only | sed -n 's/^Total Tests: //p')
status=0
ctest --test-dir "$build" -LE linux-only --output-on-failure --no-tests=error -j "$jobs" \
  --timeout 900 | tee "$build/ctest.log" || status=$?
ran=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\2/p' "$build/ctest.log")
failed=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\)$/\1/p' "$build/ctest.log")
say "tests: ${ran:-?} ran, ${failed:-?} failed, ${excluded:-0} excluded as linux-only" \
  "(the hostile records' tests, which run under prlimit, are not built for Windows)"
[ "$status" -eq 0 ] || die "tests failed under Wine (log: $build/ctest.log)"

# 3. The installer and the ZIP.
say "packaging"
rm -f "$build"/TARQ-Label-Parser-*-win64.{exe,zip}
(cd "$build" && cpack -G "NSIS;ZIP" >cpack.log) || { tail -n 30 "$build/cpack.log"; die "cpack failed"; }
installer=$(ls "$build"/TARQ-Label-Parser-*-win64.exe)
zip=$(ls "$build"/TARQ-Label-Parser-*-win64.zip)
say "$(basename "$installer"): $(stat -c %s "$installer") bytes; $(basename "$zip"): $(stat -c %s "$zip") bytes"

# 4. Install into a fresh prefix, with none of the SDK's folders on its path.
say "installing silently into a fresh Wine prefix"
# The display comes first: Wine's desktop process, started with the prefix's first program,
# shows every later window on the display it found, or on none.
start_display "$build" || die "no display"
export WINEPREFIX=$build/wine-install
rm -f "$WINEPREFIX/.tarq-ready"
wine_prefix "$WINEPREFIX"
start_server "$WINEPREFIX"
# The installed programs run as a user's would: no SDK folders, no offscreen fonts.
unset WINEPATH WINEQT_QPA_FONTDIR
# NSIS takes /D= last and unquoted, so the folder's name has no space.
wine "$installer" /S '/D=C:\TARQ-Label-Parser'
installed="$WINEPREFIX/drive_c/TARQ-Label-Parser"
for f in bin/tarq-label-parser.exe bin/tarq-label-dump.exe bin/Qt6Core.dll bin/Qt6Widgets.dll bin/platforms/qwindows.dll \
  LICENSE.txt Uninstall.exe; do
  [ -e "$installed/$f" ] || die "the installer left no $f"
done
# Each output is taken whole before it is searched: grep -q leaving early would break the
# pipe under pipefail.
offered=$(wine reg query 'HKLM\Software\Classes\.xml\OpenWithProgids' 2>/dev/null || true)
grep -q TARQ.LabelParser.xml <<<"$offered" || die "the installer did not offer the program under Open with for .xml"
[ -n "$(find "$WINEPREFIX/drive_c" -name 'TARQ Label Parser.lnk')" ] || die "the installer made no Start menu entry"
# Each program carries the icon and the version of project(VERSION).
version=$(sed -n 's/^project(TarqLabelParser VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
for program in tarq-label-parser tarq-label-dump; do
  resources=$(wrestool -l "$installed/bin/$program.exe")
  grep -q 'type=group_icon' <<<"$resources" || die "$program.exe has no icon"
  strings=$(wrestool -x --raw --type=16 "$installed/bin/$program.exe" | iconv -f UTF-16LE -t UTF-8 2>/dev/null |
    tr -c '[:print:]' '\n')
  grep -qx "$version" <<<"$strings" || die "$program.exe does not carry version $version"
done

say "decoding docs/sample-label.xml with the installed tarq-label-dump.exe"
linux=$repo/build
if [ ! -x "$linux/src/cli/tarq-label-dump" ]; then
  cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$linux" --target tarq-label-dump >/dev/null
compare=$build/compare
rm -rf "$compare"
mkdir -p "$compare"
for form in text --json --csv --check; do
  args=(sample-label.xml)
  [ "$form" = text ] || args=("$form" sample-label.xml)
  (cd docs && "$linux/src/cli/tarq-label-dump" "${args[@]}" >"$compare/linux$form" 2>&1) || true
  (cd docs && wine "$installed/bin/tarq-label-dump.exe" "${args[@]}" >"$compare/windows$form" 2>&1) || true
  cmp "$compare/linux$form" "$compare/windows$form" ||
    { diff "$compare/linux$form" "$compare/windows$form" | head -n 20; die "the $form form differs from Linux"; }
done
grep -q 'elements$' "$compare/windowstext" || die "the installed tarq-label-dump printed no tree"
say "the installed tarq-label-dump.exe prints what Linux prints, byte for byte, in all four forms"

say "starting the installed window under Xvfb"
cp docs/sample-label.xml "$WINEPREFIX/drive_c/sample-label.xml"
rm -f "$build/screenshot.png"
timeout 300 wine "$installed/bin/tarq-label-parser.exe" >"$build/window.log" 2>&1 &
window_pid=$!
wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^TARQ 2D Label Parser' | head -n1) ||
  die "the window did not appear"
# Wine's windows take their time to settle.
open_with_menu "$wid" 'C:\sample-label.xml' 3 || die "File > Open did not open the record"
xdotool mousemove 1000 760
import -window "$wid" "$build/screenshot.png"
say "screenshot: $build/screenshot.png ($(identify -format '%wx%h' "$build/screenshot.png"))"
xdotool windowclose "$wid" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true

say "opening a folder of records in the installed window"
folder="$WINEPREFIX/drive_c/records"
rm -rf "$folder"
mkdir -p "$folder"
cp docs/sample-label.xml "$folder/a-label.xml"
sed 's|<C110/>|<C312>v</C312>|' docs/sample-label.xml >"$folder/b-label.xml"
echo '<Label><C103>x</C104></Label>' >"$folder/c-broken.xml"
rm -f "$build/screenshot-records.png"
timeout 300 wine "$installed/bin/tarq-label-parser.exe" 'C:\records' >"$build/window-records.log" 2>&1 &
window_pid=$!
# The Records pane lists the folder and opens its first record, which the title names.
wid=$(timeout 120 xdotool search --sync --onlyvisible --name '^a-label\.xml - TARQ 2D Label Parser' | head -n1) ||
  die "the window did not open the folder's first record"
sleep 5 # the records' states are found in the background
xdotool mousemove 1000 760
import -window "$wid" "$build/screenshot-records.png"
say "screenshot of the Records pane: $build/screenshot-records.png"
xdotool windowclose "$wid" 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$window_pid" 2>/dev/null || break; sleep 0.1; done
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true

say "uninstalling silently"
wine "$installed/Uninstall.exe" /S
# The uninstaller copies itself away and returns at once; its copy removes the files.
for _ in $(seq 60); do
  [ -e "$installed/bin/tarq-label-parser.exe" ] || break
  sleep 1
done
[ ! -e "$installed/bin/tarq-label-parser.exe" ] || die "the uninstaller left the program in place"
! wine reg query 'HKLM\Software\Classes\TARQ.LabelParser.xml' >/dev/null 2>&1 || die "the uninstaller left the ProgID"

say "PASSED in $(($(date +%s) - started)) s: ${ran} tests ran under Wine, ${excluded} excluded as linux-only;" \
  "$(basename "$installer") $(stat -c %s "$installer") bytes, $(basename "$zip") $(stat -c %s "$zip") bytes"
