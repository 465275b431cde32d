# shellcheck shell=bash
# Shared by the screenshot scripts and check-windows.sh (source it, do not run it): a virtual X display
# of its own, and File > Open driven from the keyboard as a user would, with no window manager.

# Starts Xvfb on a display it finds free, its files in folder $1, and exports DISPLAY; the
# server's process is $xvfb_pid.
start_display() {
  local folder=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/xvfb.display" 2>"$folder/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$folder/xvfb.display" ] && break; sleep 0.1; done
  [ -s "$folder/xvfb.display" ] || { echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(cat "$folder/xvfb.display")"
}

# In window $1: File > Open (the menu "F&ile", its item "&Open"), the path $2 typed into the
# dialog and Return, waiting $3 seconds for each window to settle. Another menu's item that
# asks for a file: its keys as $4 and $5 (Compare > Compare with...: c w). A dialog is a visible
# window that was not there before (Wine's file dialog has no name). Fails with a message
# when no dialog shows or it does not close.
open_with_menu() {
  local wid=$1 path=$2 settle=$3 menu=${4:-i} item=${5:-o} before dialog=""
  visible() { xdotool search --onlyvisible --name '^' 2>/dev/null | sort || true; }
  sleep "$settle"
  before=$(visible)
  new_windows() { comm -13 <(echo "$before") <(visible); }
  xdotool windowfocus --sync "$wid"
  sleep 1
  xdotool key "alt+$menu"
  sleep 1
  xdotool key "$item"
  sleep 1  # the menu, itself a window, closes first
  for _ in $(seq 300); do
    dialog=$(new_windows | head -n1)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { echo "the menu (alt+$menu $item) showed no dialog" >&2; return 1; }
  sleep "$settle"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 40 "$path"
  xdotool key Return
  # The dialog closes; a window the command opens (a comparison) may stay.
  dialog_shown() { visible | grep -qx "$dialog"; }
  for _ in $(seq 300); do
    dialog_shown || break
    sleep 0.1
  done
  ! dialog_shown || { echo "the open dialog did not close" >&2; return 1; }
  sleep "$settle"
}

# Builds the window program into build/.
build_window() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_BUILD_TESTS=ON >/dev/null
  cmake --build build --target tarq-label-parser
}

# A scratch folder, $work; on exit the window ($window), the display ($xvfb_pid) and the folder
# are gone.
make_scratch() {
  work=$(mktemp -d)
  trap _end_scratch EXIT
}
_end_scratch() {
  [ -n "${window:-}" ] && kill -TERM "$window" 2>/dev/null && wait "$window" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
