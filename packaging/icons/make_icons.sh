#!/bin/bash
# Makes the hicolor theme icons of both programs (PNG at the usual sizes)
# from the programs' own icons: nestview's XPM and pairscan's window icon
# (the same figure, drawn here at 256 pixels). Needs ImageMagick.
# The results are kept in the repository; run again after an icon changes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
xpm=$here/../../mainwindow/nestview_icon.xpm
# pairscan's figure drawn at 256 pixels (8 times its 32-pixel window icon).
big=$(mktemp --suffix=.png)
trap 'rm -f "$big"' EXIT
convert -size 256x256 xc:'#ffff80' -fill none -stroke '#0000a0' -strokewidth 24 \
  -draw 'stroke-linecap square line 104,56 32,128 line 32,128 104,200 line 152,56 224,128 line 224,128 152,200' \
  -stroke '#c80000' -strokewidth 16 -draw 'line 144,40 112,216' "PNG32:$big"
for size in 16 22 24 32 48 64 128 256; do
  out=$here/hicolor/${size}x${size}/apps
  mkdir -p "$out"
  # The 32-pixel picture is pixel art: enlarged without blurring, made
  # smaller with the usual filter.
  if [ "$size" -ge 32 ]; then filter=point; else filter=Lanczos; fi
  convert "$xpm" -background none -filter "$filter" -resize "${size}x${size}" \
    -strip "PNG32:$out/nestview.png"
  convert "$big" -filter Lanczos -resize "${size}x${size}" -strip "PNG32:$out/pairscan.png"
done
