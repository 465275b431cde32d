#!/usr/bin/env bash
# Remakes docs/screenshot.png, the picture at the top of the README: builds the window,
# starts it on a virtual X display (Xvfb), opens docs/sample-label.xml with File > Open as
# a user would, and takes a picture of the window. Run it after changing what the window
# shows, then look at the picture before committing it.
#
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot.png}
scripts/install-deps.sh
if ! command -v import >/dev/null || ! import -version 2>/dev/null | grep -q ImageMagick; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends imagemagick
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_BUILD_TESTS=ON >/dev/null
cmake --build build --target tarq-label-parser

work=$(mktemp -d)
cleanup() {
  [ -n "${window:-}" ] && kill -TERM "$window" 2>/dev/null && wait "$window" 2>/dev/null
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own; Xvfb names the free one it took.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work

build/src/app/tarq-label-parser 2>"$work/window.log" &
window=$!
wid=$(xdotool search --sync --onlyvisible --name 'TARQ 2D Label Parser' | head -n1)
# No window manager here: the program's windows get the keyboard from xdotool.
others() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$wid" || true; }
xdotool windowfocus --sync "$wid"
sleep 1
# File > Open from the keyboard: the menu is "F&ile", its item "&Open".
xdotool key alt+i
sleep 0.5
xdotool key o
for _ in $(seq 100); do
  dialog=$(others | head -n1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { echo "File > Open showed no dialog" >&2; exit 1; }
xdotool windowfocus --sync "$dialog"
sleep 1
xdotool type --delay 20 "$PWD/docs/sample-label.xml"
xdotool key Return
# The dialog closes, the record is read and parsed; the window then shows the tree.
for _ in $(seq 100); do
  [ -z "$(others)" ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$wid"
xdotool mousemove 1000 760
sleep 1
import -window "$wid" "$output"
echo "saved $output ($(identify -format '%wx%h' "$output"))"
