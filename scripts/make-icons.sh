#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG. The PNGs are kept in the
# repository (the window takes them from its resources, the desktop from the install
# tree); run this after changing desktop/icon.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" desktop/icon.svg -o "desktop/icon-$size.png"
done
