#!/bin/sh
# Draws the program's pictures into this folder: the icons (app.ico,
# form2.ico, tray_bulb.ico, tray_pc.ico) and the About picture (about.jpg).
# Needs python3 (standard library only) and ImageMagick's convert for the JPEG.
# The results are committed; run this again after changing pictures.py.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 "$here/pictures.py" "$work"

# Baseline colour JPEG without metadata, full-resolution chroma so the thin
# edges keep their colour when the picture is stretched.
convert "$work/about.ppm" -strip -type TrueColor -interlace none \
    -sampling-factor 1x1 -quality 92 "$work/about.jpg"

for name in app.ico form2.ico tray_bulb.ico tray_pc.ico about.jpg; do
    cp "$work/$name" "$here/$name"
done
echo "pictures written to $here"
