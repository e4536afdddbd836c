#!/bin/sh
# Renders the program's pictures from their SVG sources in this folder: the
# icons (app.ico, form2.ico, tray_bulb.ico, tray_pc.ico) and the About
# picture (about.jpg). Needs rsvg-convert (Debian's librsvg2-bin), ImageMagick's
# convert, python3 (pack-ico.py packs the icons) and zopfli (Debian's zopfli:
# without it the icons' PNG data come out about 5 % larger). The results are committed
# and are the build's inputs; run this again after changing an SVG.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# render <svg> <size> [object id]: the picture (or only that object of it)
# at size x size pixels, as straight RGBA bytes in $work; prints the file.
render() {
    out="$work/$(basename "$1" .svg)${3:+-$3}-$2"
    rsvg-convert -w "$2" -h "$2" ${3:+-i "$3"} -o "$out.png" "$here/$1"
    convert "$out.png" -depth 8 "rgba:$out.rgba"
    echo "$out.rgba"
}

# Each icon also at the small-icon sizes of 125 %, 150 % and 200 % scaling
# (20, 24, 32 pixels), so that the system never stretches one. The app icon
# takes its simplified drawing (the object "small") up to 24 pixels, the
# 32-pixel image in 256 colours; the dialog's icon is drawn for 16 colours.
python3 "$here/pack-ico.py" "$work/app.ico" \
    "32:$(render app.svg 16 small)" "32:$(render app.svg 20 small)" \
    "32:$(render app.svg 24 small)" "8:$(render app.svg 32)" \
    "32:$(render app.svg 48)"
python3 "$here/pack-ico.py" "$work/form2.ico" \
    "4:$(render form2.svg 32)" "4:$(render form2.svg 16)" \
    "4:$(render form2.svg 20)" "4:$(render form2.svg 24)"
for tray in tray_bulb tray_pc; do
    python3 "$here/pack-ico.py" "$work/$tray.ico" \
        "32:$(render $tray.svg 16)" "32:$(render $tray.svg 20)" \
        "32:$(render $tray.svg 24)" "32:$(render $tray.svg 32)"
done

# The About picture at its own size. Baseline colour JPEG without metadata,
# full-resolution chroma so the thin edges keep their colour when the
# picture is stretched.
rsvg-convert -o "$work/about.png" "$here/about.svg"
convert "$work/about.png" -alpha off -strip -type TrueColor -interlace none \
    -sampling-factor 1x1 -quality 92 "$work/about.jpg"

for name in app.ico form2.ico tray_bulb.ico tray_pc.ico about.jpg; do
    cp "$work/$name" "$here/$name"
done
echo "pictures written to $here"
