#!/usr/bin/env bash
# Remakes docs/screenshot-compare.png, the comparison window in the README: starts the window
# on a virtual X display (Xvfb), opens docs/sample-label.xml with File > Open, compares an
# older revision of it (made here from the sample: other values, a field it did not have yet,
# one it had and a must-be-blank field that held a value) with Compare > Compare with..., and
# takes a picture of the comparison. Look at the picture before committing it.
#
#   scripts/screenshot-compare.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib-window.sh
output=${1:-docs/screenshot-compare.png}
build_window
make_scratch

sed -e 's|<C103>F7</C103>|<C103>F6</C103>|' -e 's|<C104>2025-03-14T09:41</C104>|<C104>2025-03-12T16:05</C104>|' \
  -e '/<C109>/d' -e 's|<C117>N</C117>|<C117>N</C117>\n  <C312>R</C312>\n  <C118>2</C118>|' \
  docs/sample-label.xml >"$work/label-rev1.xml"

# The display's own frame buffer, written to a file as it is drawn (XWD), stands in for a
# screen grabber: the picture is cut out of it at the window's place.
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp 3>"$work/xvfb.display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/xvfb.display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/xvfb.display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work

build/src/app/tarq-label-parser 2>"$work/window.log" &
window=$!
wid=$(xdotool search --sync --onlyvisible --name 'TARQ 2D Label Parser' | head -n1)
open_with_menu "$wid" "$PWD/docs/sample-label.xml" 1
open_with_menu "$wid" "$work/label-rev1.xml" 1 c w
compare=$(xdotool search --sync --onlyvisible --name '^Compare: ' | head -n1)
xdotool windowfocus --sync "$compare"
xdotool key F8
xdotool mousemove 1000 760
sleep 1
eval "$(xdotool getwindowgeometry --shell "$compare")"
python3 - "$work/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT" "$output" <<'PY'
import struct, sys, zlib
xwd, x, y, w, h, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
data = open(xwd, "rb").read()
f = struct.unpack(">25I", data[:100])
header, bpp, line, ncolors = f[0], f[11], f[12], f[19]
assert bpp == 32 and f[7] == 0, "a 24-bit screen, least significant byte first"
pixels = data[header + 12 * ncolors:]
rows = b"".join(b"\0" + bytes(c for p in range(x, x + w)
                                for c in pixels[r * line + 4 * p:r * line + 4 * p + 3][::-1])
                for r in range(y, y + h))
chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(out, "wb") as png:
    png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
print(f"saved {out} ({w}x{h})")
PY
