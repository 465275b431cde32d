#!/usr/bin/env bash
# Remakes docs/screenshot.png, the picture at the top of the README: builds the window,
# starts it on a virtual X display (Xvfb), opens docs/sample-label.xml with File > Open as
# a user would, and takes a picture of the window. Run it after changing what the window
# shows, then look at the picture before committing it.
#
#   scripts/screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib-window.sh
output=${1:-docs/screenshot.png}
scripts/install-deps.sh
if ! command -v import >/dev/null || ! import -version 2>/dev/null | grep -q ImageMagick; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends imagemagick
fi
build_window
make_scratch

start_display "$work"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work  # the window's defaults, not the user's settings

build/src/app/tarq-label-parser 2>"$work/window.log" &
window=$!
wid=$(xdotool search --sync --onlyvisible --name 'TARQ 2D Label Parser' | head -n1)
open_with_menu "$wid" "$PWD/docs/sample-label.xml" 1
xdotool windowfocus --sync "$wid"
xdotool mousemove 1000 760
sleep 1
import -window "$wid" "$output"
echo "saved $output ($(identify -format '%wx%h' "$output"))"
