#!/usr/bin/env bash
# Remakes docs/screenshot-records.png, the README's picture of the Records pane: builds the
# window, starts it on a virtual X display (Xvfb) with a folder of records on its command line
# (copies of docs/sample-label.xml, some with findings, one that does not parse), sorts the
# list by state with a click on its header, and takes a picture of the window with a small Qt
# program (scripts/screenshot/grabwindow.cpp). Look at the picture before committing it.
#
#   scripts/screenshot-records.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib-window.sh
output=${1:-docs/screenshot-records.png}
build_window
make_scratch

# shellcheck disable=SC2046  # pkg-config's words are the compiler's options
g++ -std=c++17 -fPIC -O1 scripts/screenshot/grabwindow.cpp -o "$work/grabwindow" $(pkg-config --cflags --libs Qt6Gui)

records=$work/records
mkdir -p "$records/2026-11"
sample=docs/sample-label.xml
clean() { sed 's|<C119><code>X1</code></C119>|<C119>X1</C119>|' "$sample"; }
clean > "$records/axle-0412.xml"
clean > "$records/axle-0413.xml"
cp "$sample" "$records/bearing-2207.xml"
clean | sed 's|<C103>\(.*\)</C103>|<c103>\1</c103>|; s|</companyCode>|</companyCode><C312>7</C312>|' \
  > "$records/bearing-2208.xml"
clean > "$records/2026-11/plate-0977.xml"
clean | sed 's|<C105>\(.*\)</C105>|<C105>\1</C106>|' > "$records/2026-11/plate-0978.xml"
clean > "$records/2026-11/rim-1130.xml"

start_display "$work"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work  # the window's defaults, not the user's settings

build/src/app/tarq-label-parser -geometry 980x600+0+0 "$records" 2>"$work/window.log" &
window=$!
wid=$(xdotool search --sync --onlyvisible --name 'TARQ 2D Label Parser' | head -n1)
sleep 2
xdotool windowfocus --sync "$wid"
# The list's header, "State" its second column: the list sorted by state.
xdotool mousemove --window "$wid" 170 48 click 1
sleep 1
xdotool mousemove 1000 760
sleep 1
"$work/grabwindow" "$wid" "$output"
echo "saved $output"
