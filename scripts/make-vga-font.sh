#!/bin/sh
# Makes src/export/vga_font_8x16.cpp anew from Debian's fonts-pc with
# FreeType (the [tables] group of scripts/build-deps.txt). The build itself
# needs neither: the table is checked in.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
font=${1:-/usr/share/fonts/pc/Px_IBM_VGA8.ttf}
tool=$(mktemp)
trap 'rm -f "$tool"' EXIT
c++ -std=c++20 -O1 -I"$root/src" $(pkg-config --cflags freetype2) \
  "$root/scripts/make-vga-font.cpp" -o "$tool" $(pkg-config --libs freetype2)
"$tool" "$font" > "$root/src/export/vga_font_8x16.cpp"
