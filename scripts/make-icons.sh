#!/usr/bin/env bash
# Renders the application icon's PNG sizes and the Windows icon (desktop/icon.ico: 16 to
# 256 pixels) from its SVG. The PNGs and the .ico are kept in the repository (the window
# takes the PNGs from its resources, the desktop from the install tree, the Windows build
# links the .ico into both programs); run this after changing desktop/icon.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
command -v icotool >/dev/null || { echo "icotool is missing: apt-get install icoutils" >&2; exit 1; }
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" desktop/icon.svg -o "desktop/icon-$size.png"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  rsvg-convert --width "$size" --height "$size" desktop/icon.svg -o "$work/$size.png"
done
# The 256-pixel image stays PNG inside the .ico (as Windows Vista and later read it); the
# smaller ones are bitmaps, which every reader of .ico files takes.
icotool --create --output desktop/icon.ico "$work"/{16,24,32,48,64,128}.png --raw="$work/256.png"
