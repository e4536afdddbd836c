#!/usr/bin/env python3
"""Packs rendered images into an ICO file the way the program wants it.

Standard library only (and Debian's zopfli command, where installed, for
smaller image data: see deflate). Each image is a square of straight RGBA bytes (as
ImageMagick writes them with `convert in.png -depth 8 rgba:out.rgba`) and the
bit depth it is stored with: 32 (with alpha), 8 or 4 (an adaptive palette
whose entry 0 is the transparent one). The 16-pixel images stay DIBs, so the
look at 100 % scaling is theirs; larger ones are stored as PNG, which keeps
the exe small. The output is the same on every run.

Usage: pack-ico.py OUTPUT.ico BITS:IMAGE.rgba ...
"""

import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

# ---------------------------------------------------------------------------
# Colour reduction for the palette images of the icons
# ---------------------------------------------------------------------------


def reduce_colours(pixels, palette_size):
    """Returns (palette, indices) with palette[0] black for the transparent
    pixels. A pixel is opaque when at least half covered; its colour is mapped
    to an adaptive palette (median cut refined by a few k-means passes)."""
    opaque = [p[:3] for row in pixels for p in row if p[3] >= 128]
    distinct = sorted(set(opaque))
    wanted = palette_size - 1
    if len(distinct) <= wanted:
        colours = distinct
    else:
        boxes = [opaque]
        while len(boxes) < wanted:
            # split the box with the widest channel range (ties: the first)
            best, best_range, best_channel = None, -1, 0
            for index, box in enumerate(boxes):
                if len(set(box)) < 2:
                    continue
                for channel in range(3):
                    values = [c[channel] for c in box]
                    spread = max(values) - min(values)
                    if spread > best_range:
                        best, best_range, best_channel = index, spread, channel
            if best is None:
                break
            box = sorted(boxes.pop(best), key=lambda c: (c[best_channel], c))
            half = len(box) // 2
            boxes[best:best] = [box[:half], box[half:]]
        colours = [tuple(sum(c[k] for c in box) // len(box) for k in range(3))
                   for box in boxes]
        for _ in range(6):
            sums = [[0, 0, 0, 0] for _ in colours]
            for c in opaque:
                k = nearest(colours, c)
                s = sums[k]
                s[0] += c[0]
                s[1] += c[1]
                s[2] += c[2]
                s[3] += 1
            colours = [tuple(s[k] // s[3] for k in range(3)) if s[3]
                       else colours[n] for n, s in enumerate(sums)]
    palette = [(0, 0, 0)] + list(colours)
    palette += [(0, 0, 0)] * (palette_size - len(palette))
    indices = [[nearest(palette[1:len(colours) + 1], p[:3]) + 1
                if p[3] >= 128 else 0 for p in row] for row in pixels]
    return palette, indices


def nearest(colours, c):
    best, best_distance = 0, None
    for index, (r, g, b) in enumerate(colours):
        # weighted like the eye: green counts most, blue least
        d = 3 * (r - c[0]) ** 2 + 4 * (g - c[1]) ** 2 + 2 * (b - c[2]) ** 2
        if best_distance is None or d < best_distance:
            best, best_distance = index, d
    return best


# ---------------------------------------------------------------------------
# ICO writer (BMP entries: 4-bit, 8-bit palette or 32-bit with alpha; PNG
# entries for the larger images)
# ---------------------------------------------------------------------------


def mask_rows(pixels):
    """The AND mask, bottom row first: bit 1 marks a transparent pixel."""
    size = len(pixels[0])
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(pixels):
        bits = bytearray(stride)
        for i, p in enumerate(row):
            if p[3] < 128:
                bits[i // 8] |= 0x80 >> (i % 8)
        out += bits
    return bytes(out)


def bmp_entry(pixels, bits):
    size = len(pixels)
    mask = mask_rows(pixels)

    def header(body):
        return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                           len(body) + len(mask), 0, 0, 0, 0)
    if bits == 32:
        body = bytearray()
        for row in reversed(pixels):
            for r, g, b, a in row:
                body += bytes((b, g, r, a) if a else (0, 0, 0, 0))
        return header(body) + bytes(body) + mask
    palette, indices = reduce_colours(pixels, 1 << bits)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    stride = ((size * bits + 31) // 32) * 4
    body = bytearray()
    for row in reversed(indices):
        line = bytearray(stride)
        for i, index in enumerate(row):
            if bits == 8:
                line[i] = index
            else:
                line[i // 2] |= index << (4 if i % 2 == 0 else 0)
        body += line
    return header(body) + table + bytes(body) + mask


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data)))


def png_filtered(rows, pixel_bytes, kind):
    """The rows with PNG filter `kind` (0 none, 1 sub, 2 up, 3 average,
    4 Paeth) on each, every row led by its filter byte."""
    out = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        out.append(kind)
        for i, x in enumerate(row):
            a = row[i - pixel_bytes] if i >= pixel_bytes else 0
            b = previous[i]
            c = previous[i - pixel_bytes] if i >= pixel_bytes else 0
            if kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                a = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            predicted = (0, a, b, (a + b) // 2, a)[kind]
            out.append((x - predicted) & 255)
        previous = row
    return bytes(out)


def deflate(data):
    """The zlib stream of data: zlib's at level 9, or zopfli's where Debian's
    zopfli command is installed and that is smaller (about 5 %; the same bytes
    inflated)."""
    best = zlib.compress(data, 9)
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "data")
        with open(path, "wb") as f:
            f.write(data)
        try:
            stream = subprocess.run(["zopfli", "--zlib", "--i1000", "-c", path],
                                    capture_output=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            return best
    return stream if zlib.decompress(stream) == data and len(stream) < len(best) else best


def png_image(width, bits, colour_type, rows, extra=b""):
    """A PNG file of square rows (each a bytes of packed samples), no
    metadata chunks: only IHDR, the extra chunks, IDAT and IEND. The rows
    take the one filter that compresses best (palette images: none, as the
    PNG rules advise)."""
    kinds = range(5) if colour_type == 6 else (0,)
    data = min((deflate(png_filtered(rows, 4, k)) for k in kinds), key=len)
    header = struct.pack(">IIBBBBB", width, width, bits, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + extra +
            png_chunk(b"IDAT", data) + png_chunk(b"IEND", b""))


def png_entry(pixels, bits):
    """The image as a PNG icon entry with exactly the pixels bmp_entry
    stores: 32-bit images as RGBA (a fully transparent pixel black, as in
    the DIB), palette images as a palette PNG whose entry 0 is the
    transparent one (reduce_colours gives no opaque pixel index 0)."""
    if bits == 32:
        rows = [b"".join(bytes((r, g, b, a) if a else (0, 0, 0, 0))
                         for r, g, b, a in row) for row in pixels]
        return png_image(len(pixels), 8, 6, rows)
    palette, indices = reduce_colours(pixels, 1 << bits)
    rows = []
    for row in indices:
        line = bytearray((len(row) * bits + 7) // 8)
        for i, index in enumerate(row):
            if bits == 8:
                line[i] = index
            else:
                line[i // 2] |= index << (4 if i % 2 == 0 else 0)
        rows.append(bytes(line))
    table = png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    table += png_chunk(b"tRNS", b"\0")
    return png_image(len(pixels), bits, 3, rows, table)


def icon_entry(pixels, bits):
    """A 16x16 image stays a DIB (the look at 100 % scaling is the DIB's);
    a larger one is stored as PNG, which every system since Windows Vista
    (and Wine) loads at any size, unless the DIB is smaller (a small
    palette image can be)."""
    dib = bmp_entry(pixels, bits)
    if len(pixels) <= 16:
        return dib
    png = png_entry(pixels, bits)
    return png if len(png) < len(dib) else dib


def write_ico(path, images):
    """images: list of (pixels, bit depth)."""
    entries = [(len(px), bits, icon_entry(px, bits)) for px, bits in images]
    offset = 6 + 16 * len(entries)
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    for size, bits, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256,
                           16 if bits == 4 else 0, 0, 1, bits, len(data),
                           offset)
        offset += len(data)
    for _, _, data in entries:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def read_rgba(path):
    """The square image in path as rows of (r, g, b, a) tuples."""
    with open(path, "rb") as f:
        data = f.read()
    size = math.isqrt(len(data) // 4)
    if size * size * 4 != len(data) or size == 0 or size > 256:
        sys.exit("%s: not a square RGBA image of at most 256 pixels" % path)
    return [[tuple(data[(j * size + i) * 4:(j * size + i) * 4 + 4])
             for i in range(size)] for j in range(size)]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    images = []
    for argument in sys.argv[2:]:
        bits, _, path = argument.partition(":")
        if bits not in ("4", "8", "32") or not path:
            sys.exit("%s: expected BITS:IMAGE.rgba, BITS 4, 8 or 32" % argument)
        images.append((read_rgba(path), int(bits)))
    write_ico(sys.argv[1], images)


if __name__ == "__main__":
    main()
