#!/usr/bin/env bash
# Draws the application icon, a white K on an orange tile, with ImageMagick: a PNG for every
# size of the desktop's hicolor theme and the same drawing as SVG. The program compiles these
# PNGs in for its window and tray icon, and the install puts the whole set into the theme. The
# results are kept in dist/icons/hicolor; run this again only to change them.
set -euo pipefail
out="$(cd "$(dirname "$0")/../../dist" && pwd)/icons/hicolor"
name=org.example.kavrel.Kavrel
orange='rgb(239,153,66)'
edge='rgb(214,104,28)'

# The drawing, on a grid of 48 units: the tile with rounded corners, and the K as one polygon.
tile="roundrectangle 0.5,0.5 47.5,47.5 8,8"
k="13,10 20,10 20,22 30,10 39,10 27,23.5 40,38 31,38 22,27.5 20,30 20,38 13,38"

# Drawn once at 768 pixels and scaled down, so that every size has the same smooth edges.
master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT
convert -size 768x768 xc:none \
    -draw "scale 16,16 fill $orange stroke $edge stroke-width 1 $tile" \
    -draw "scale 16,16 fill white stroke none polygon $k" "PNG32:$master"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$out/${size}x${size}/apps"
    convert "$master" -filter Triangle -resize "${size}x${size}" \
        -define png:exclude-chunks=date,time -strip "PNG32:$out/${size}x${size}/apps/$name.png"
done

mkdir -p "$out/scalable/apps"
cat >"$out/scalable/apps/$name.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect x="0.5" y="0.5" width="47" height="47" rx="8" ry="8" fill="$orange" stroke="$edge" stroke-width="1"/>
  <polygon points="$k" fill="white"/>
</svg>
SVG
