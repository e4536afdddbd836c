#!/usr/bin/env python3
"""Draws the program's pictures and writes them as ICO files and a PPM.

Standard library only. Every picture is a list of layers (a shape and a paint)
rendered with supersampling, so the same design gives clean edges at every
size. Run through make-pictures.sh, which also turns the About picture into a
JPEG; the output is the same on every run.

Usage: pictures.py OUTPUT_DIR
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# Colours and paints
# ---------------------------------------------------------------------------


def rgb(hex_text, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) with components in 0..1."""
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0,
            int(h[4:6], 16) / 255.0, alpha)


def mix(c0, c1, t):
    t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def linear(p0, p1, c0, c1):
    """A linear gradient from colour c0 at point p0 to c1 at point p1."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length2 = dx * dx + dy * dy

    def paint(x, y):
        return mix(c0, c1, ((x - p0[0]) * dx + (y - p0[1]) * dy) / length2)
    return paint


def radial(centre, radius, stops):
    """A radial gradient; stops are (fraction of radius, colour), ascending."""
    cx, cy = centre

    def paint(x, y):
        t = math.hypot(x - cx, y - cy) / radius
        if t <= stops[0][0]:
            return stops[0][1]
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                return mix(c0, c1, (t - t0) / (t1 - t0))
        return stops[-1][1]
    return paint


def solid(colour):
    return lambda x, y: colour


# ---------------------------------------------------------------------------
# Shapes: each is (bounding box, inside test) in pixel coordinates, where
# pixel (i, j) covers the square [i, i+1] x [j, j+1].
# ---------------------------------------------------------------------------


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if x < x0 or x > x1 or y < y0 or y > y1:
            return False
        if radius <= 0.0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return (x0, y0, x1, y1), inside


def ellipse(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry

    def inside(x, y):
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0
    return (cx - rx, cy - ry, cx + rx, cy + ry), inside


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(points)

    def inside(x, y):
        result = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y):
                if x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
            j = i
        return result
    return (min(xs), min(ys), max(xs), max(ys)), inside


def segment(p0, p1, width):
    """A stroke with round ends."""
    (ax, ay), (bx, by) = p0, p1
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-12
    half = width / 2.0

    def inside(x, y):
        t = ((x - ax) * dx + (y - ay) * dy) / length2
        t = 0.0 if t < 0.0 else 1.0 if t > 1.0 else t
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half
    return (min(ax, bx) - half, min(ay, by) - half,
            max(ax, bx) + half, max(ay, by) + half), inside


def clipped(shape, clip):
    """The part of shape that lies inside clip."""
    (box, inside), (cbox, cinside) = shape, clip
    box = (max(box[0], cbox[0]), max(box[1], cbox[1]),
           min(box[2], cbox[2]), min(box[3], cbox[3]))
    return box, lambda x, y: inside(x, y) and cinside(x, y)


def layer(shape, paint):
    if isinstance(paint, tuple):
        paint = solid(paint)
    return shape, paint


# ---------------------------------------------------------------------------
# Rendering
# ---------------------------------------------------------------------------


def render(width, height, layers, samples=6, scale=1.0):
    """Renders the layers, back to front, into straight RGBA bytes 0..255.
    The layers are drawn in units of 1 / scale pixels: a design for 16 pixels
    renders at 24 with scale 1.5."""
    pixels = []
    step = 1.0 / samples
    offsets = [(i + 0.5) * step for i in range(samples)]
    count = samples * samples
    for j in range(height):
        row = []
        for i in range(width):
            active = [(inside, paint) for (box, inside), paint in layers
                      if box[0] * scale < i + 1 and box[2] * scale > i
                      and box[1] * scale < j + 1 and box[3] * scale > j]
            acc_r = acc_g = acc_b = acc_a = 0.0
            if active:
                for oy in offsets:
                    y = (j + oy) / scale
                    for ox in offsets:
                        x = (i + ox) / scale
                        r = g = b = a = 0.0
                        for inside, paint in active:
                            if inside(x, y):
                                cr, cg, cb, ca = paint(x, y)
                                keep = 1.0 - ca
                                r = cr * ca + r * keep
                                g = cg * ca + g * keep
                                b = cb * ca + b * keep
                                a = ca + a * keep
                        acc_r += r
                        acc_g += g
                        acc_b += b
                        acc_a += a
            acc_a /= count
            if acc_a <= 0.0:
                row.append((0, 0, 0, 0))
                continue
            row.append((to_byte(acc_r / count / acc_a),
                        to_byte(acc_g / count / acc_a),
                        to_byte(acc_b / count / acc_a), to_byte(acc_a)))
        pixels.append(row)
    return pixels


def to_byte(v):
    return max(0, min(255, int(round(v * 255.0))))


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


def png_image(width, bits, colour_type, rows, extra=b""):
    """A PNG file of square rows (each a bytes of packed samples), no
    metadata chunks: only IHDR, the extra chunks, IDAT and IEND. The rows
    take the one filter that compresses best (palette images: none, as the
    PNG rules advise)."""
    kinds = range(5) if colour_type == 6 else (0,)
    data = min((zlib.compress(png_filtered(rows, 4, k), 9) for k in kinds),
               key=len)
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


def write_ppm(path, pixels):
    height, width = len(pixels), len(pixels[0])
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(bytes(v for row in pixels for p in row for v in p[:3]))


# ---------------------------------------------------------------------------
# Designs
# ---------------------------------------------------------------------------

OUTLINE = rgb("#1b1f26")
BEZEL_TOP = rgb("#5d6778")
BEZEL_BOTTOM = rgb("#343b47")
SCREEN_TOP = rgb("#6cc4ff")
SCREEN_BOTTOM = rgb("#1259b8")
WHITE = rgb("#ffffff")
STAND_LIGHT = rgb("#c4cbd4")
STAND_DARK = rgb("#7d8794")


def arrow(tip, towards, head, shaft_length, width, colour):
    """An arrow whose point is at tip, its tail lying towards the given
    point: a triangular head with legs of length head and a round shaft."""
    tx, ty = tip
    dx, dy = towards[0] - tx, towards[1] - ty
    d = math.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    px, py = -uy, ux
    base = (tx + ux * head, ty + uy * head)
    wing = head * 0.62
    head_shape = polygon([(tx, ty), (base[0] + px * wing, base[1] + py * wing),
                          (base[0] - px * wing, base[1] - py * wing)])
    end = (tx + ux * (head + shaft_length), ty + uy * (head + shaft_length))
    return [layer(head_shape, colour),
            layer(segment((tx + ux * head * 0.6, ty + uy * head * 0.6), end,
                          width), colour)]


def monitor(s, x0, y0, x1, y1, screen_inset, radius, outline=OUTLINE):
    """Layers of a monitor's case and screen; returns (layers, screen box)."""
    layers = [
        layer(rect(x0, y0, x1, y1, radius), outline),
        layer(rect(x0 + s, y0 + s, x1 - s, y1 - s, max(radius - s, 0.0)),
              linear((0, y0), (0, y1), BEZEL_TOP, BEZEL_BOTTOM)),
    ]
    sx0, sy0 = x0 + screen_inset, y0 + screen_inset
    sx1, sy1 = x1 - screen_inset, y1 - screen_inset
    layers += [
        layer(rect(sx0 - s * 0.5, sy0 - s * 0.5, sx1 + s * 0.5, sy1 + s * 0.5),
              rgb("#151a22")),
        layer(rect(sx0, sy0, sx1, sy1),
              linear((sx0, sy0), (sx0 + (sx1 - sx0) * 0.35, sy1), SCREEN_TOP,
                     SCREEN_BOTTOM)),
    ]
    return layers, (sx0, sy0, sx1, sy1)


def stand(cx, top, neck_half, foot_half, neck_bottom, foot_bottom, s):
    return [
        layer(polygon([(cx - neck_half, top), (cx + neck_half, top),
                       (cx + neck_half * 1.25, neck_bottom),
                       (cx - neck_half * 1.25, neck_bottom)]),
              linear((cx - neck_half, 0), (cx + neck_half, 0), STAND_DARK,
                     STAND_LIGHT)),
        layer(rect(cx - foot_half, neck_bottom - s * 0.2, cx + foot_half,
                   foot_bottom, (foot_bottom - neck_bottom) / 2), OUTLINE),
        layer(rect(cx - foot_half + s, neck_bottom + s * 0.8, cx + foot_half - s,
                   foot_bottom - s, max((foot_bottom - neck_bottom) / 2 - s, 0)),
              linear((0, neck_bottom), (0, foot_bottom), STAND_LIGHT,
                     STAND_DARK)),
    ]


def gloss(box, strength=0.22):
    """A soft highlight across the upper left of a screen."""
    x0, y0, x1, y1 = box
    shape = polygon([(x0, y0), (x1, y0), (x1, y0 + (y1 - y0) * 0.18),
                     (x0, y0 + (y1 - y0) * 0.62)])
    return layer(shape, linear((0, y0), (0, y1), rgb("#ffffff", strength),
                               rgb("#ffffff", 0.0)))


def app_icon_large(size):
    """The application icon at 32 and 48 pixels: a monitor whose screen
    carries four arrows pushing out to its corners."""
    s = size / 32.0
    layers, screen = monitor(s, 1 * s, 2.5 * s, 31 * s, 24 * s, 2.6 * s, 2.2 * s)
    layers.append(gloss(screen))
    sx0, sy0, sx1, sy1 = screen
    cx, cy = (sx0 + sx1) / 2, (sy0 + sy1) / 2
    inset = 1.3 * s
    # the smaller picture in the middle that the arrows enlarge
    layers.append(layer(rect(cx - 3.2 * s, cy - 2.0 * s, cx + 3.2 * s,
                             cy + 2.0 * s, 0.6 * s), rgb("#ffffff", 0.9)))
    layers.append(layer(rect(cx - 2.2 * s, cy - 1.0 * s, cx + 2.2 * s,
                             cy + 1.0 * s), rgb("#2f8be6")))
    for tip in ((sx0 + inset, sy0 + inset), (sx1 - inset, sy0 + inset),
                (sx0 + inset, sy1 - inset), (sx1 - inset, sy1 - inset)):
        layers += arrow(tip, (cx, cy), 3.4 * s, 1.6 * s, 1.35 * s, WHITE)
    layers += stand(16 * s, 23.5 * s, 2.6 * s, 8.5 * s, 27.2 * s, 30.5 * s, s)
    return render(size, size, layers, samples=8)


def app_icon_small(size=16):
    """The application icon at 16 pixels (and the small-icon sizes of other
    scalings, 20 and 24): the same monitor, simplified."""
    layers, screen = monitor(1.0, 0, 1, 16, 12, 1.5, 1.2)
    layers.append(gloss(screen, 0.18))
    sx0, sy0, sx1, sy1 = screen
    for (x, y, dx, dy) in ((sx0, sy0, 1, 1), (sx1, sy0, -1, 1),
                           (sx0, sy1, 1, -1), (sx1, sy1, -1, -1)):
        layers.append(layer(polygon([(x + dx * 0.5, y + dy * 0.5),
                                     (x + dx * 4.0, y + dy * 0.5),
                                     (x + dx * 0.5, y + dy * 3.2)]), WHITE))
    layers += [
        layer(rect(6.5, 12, 9.5, 14), STAND_DARK),
        layer(rect(3, 13.6, 13, 15.6, 0.9), OUTLINE),
        layer(rect(4, 14.1, 12, 15.0), STAND_LIGHT),
    ]
    return render(size, size, layers, samples=8, scale=size / 16.0)


def dialog_icon(size=32):
    """The custom resolution dialog's icon (32 pixels, drawn for 16 colours,
    and the small-icon sizes 16, 20 and 24): a monitor with a yellow pencil,
    for editing a resolution."""
    layers, screen = monitor(1.0, 1, 3, 27, 22, 2.5, 2.0)
    sx0, sy0, sx1, sy1 = screen
    # a ruler across the screen: the width being set
    layers += [
        layer(rect(sx0 + 1.5, sy0 + 3, sx1 - 1.5, sy0 + 7), WHITE),
    ]
    for k in range(7):
        x = sx0 + 2.5 + k * 2.6
        tall = 2.6 if k % 2 == 0 else 1.6
        layers.append(layer(rect(x, sy0 + 3, x + 1, sy0 + 3 + tall), OUTLINE))
    layers += stand(14, 21.5, 2.5, 7.5, 25.0, 28.0, 1.0)
    # the pencil, from the lower right up to the screen
    tip = (15.5, 17.5)
    end = (30.5, 30.5)
    ux, uy = (end[0] - tip[0]), (end[1] - tip[1])
    d = math.hypot(ux, uy)
    ux, uy = ux / d, uy / d
    px, py = -uy, ux
    half = 2.6

    def at(t, side):
        return (tip[0] + ux * t + px * half * side,
                tip[1] + uy * t + py * half * side)
    layers += [
        layer(polygon([tip, at(5.0, 1.25), at(d, 1.25), at(d, -1.25),
                       at(5.0, -1.25)]), OUTLINE),
        layer(polygon([at(5.0, 0.8), at(d - 4.6, 0.8), at(d - 4.6, -0.8),
                       at(5.0, -0.8)]), rgb("#ffd21a")),
        layer(polygon([at(1.2, 0.25), at(5.0, 0.8), at(5.0, -0.8),
                       at(1.2, -0.25)]), rgb("#f0c890")),
        layer(polygon([at(d - 4.6, 0.8), at(d - 1.0, 0.8), at(d - 1.0, -0.8),
                       at(d - 4.6, -0.8)]), rgb("#e04848")),
    ]
    return render(size, size, layers, samples=8, scale=size / 32.0)


def bulb_icon(size=16):
    """Tray image 0: a glowing yellow light bulb (designed at 16 pixels)."""
    cx, cy = 8.0, 6.3
    glass = radial((cx - 1.3, cy - 1.6), 6.0,
                   [(0.0, rgb("#fffde8")), (0.35, rgb("#fff25a")),
                    (0.8, rgb("#ffc800")), (1.0, rgb("#e89a00"))])
    layers = [
        # the glow around the glass
        layer(ellipse(cx, cy + 0.2, 7.9),
              radial((cx, cy + 0.2), 7.9,
                     [(0.0, rgb("#fff27a", 0.85)), (0.55, rgb("#ffe040", 0.55)),
                      (1.0, rgb("#ffd000", 0.0))])),
        layer(ellipse(cx, cy, 5.0, 5.0), rgb("#b87800")),
        layer(polygon([(cx - 3.0, cy + 3.2), (cx + 3.0, cy + 3.2),
                       (cx + 2.2, 11.5), (cx - 2.2, 11.5)]), rgb("#b87800")),
        layer(ellipse(cx, cy, 4.3, 4.3), glass),
        layer(polygon([(cx - 2.5, cy + 2.6), (cx + 2.5, cy + 2.6),
                       (cx + 1.6, 11.1), (cx - 1.6, 11.1)]), glass),
        # the filament
        layer(segment((cx - 1.3, cy + 0.6), (cx, cy - 0.6), 0.7),
              rgb("#ff8a00")),
        layer(segment((cx, cy - 0.6), (cx + 1.3, cy + 0.6), 0.7),
              rgb("#ff8a00")),
        # the screw base
        layer(rect(cx - 2.4, 11.0, cx + 2.4, 14.4, 0.6), rgb("#4a4f57")),
        layer(rect(cx - 1.7, 11.5, cx + 1.7, 12.3), rgb("#d9dde2")),
        layer(rect(cx - 1.7, 12.9, cx + 1.7, 13.7), rgb("#aeb4bc")),
        layer(rect(cx - 1.0, 14.2, cx + 1.0, 15.4, 0.5), rgb("#4a4f57")),
    ]
    return render(size, size, layers, samples=8, scale=size / 16.0)


def pc_icon(size=16):
    """Tray image 1: a computer, its monitor standing on the case, and a
    keyboard in front (designed at 16 pixels)."""
    layers, screen = monitor(1.0, 2, 0, 14, 8.4, 1.4, 1.0)
    layers.append(gloss(screen, 0.2))
    layers += [
        layer(rect(6.5, 8.2, 9.5, 9.2), STAND_DARK),
        # the desktop case under the monitor
        layer(rect(1, 8.9, 15, 12.0, 0.6), OUTLINE),
        layer(rect(1.7, 9.5, 14.3, 11.4), linear((0, 9.5), (0, 11.4),
                                                 rgb("#e6e9ed"), STAND_LIGHT)),
        layer(rect(11.4, 10.0, 13.0, 10.9), rgb("#2fc244")),
        layer(rect(3, 10.1, 8, 10.8), rgb("#6b7482")),
        # the keyboard, seen from above and in front
        layer(polygon([(2.0, 12.4), (14.0, 12.4), (15.6, 16.0), (0.4, 16.0)]),
              OUTLINE),
        layer(polygon([(2.7, 13.0), (13.3, 13.0), (14.5, 15.4), (1.5, 15.4)]),
              rgb("#eef1f4")),
    ]
    for k in range(5):
        x = 3.0 + k * 2.1
        layers.append(layer(rect(x, 13.3, x + 1.1, 14.1), rgb("#56606e")))
    layers.append(layer(rect(4.6, 14.6, 11.4, 15.2), rgb("#56606e")))
    return render(size, size, layers, samples=8, scale=size / 16.0)


# A small pixel font for the About picture: 5 x 7 cells.
GLYPHS = {
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "l": ["01100", "00100", "00100", "00100", "00100", "00100", "01110"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
}


def text_layers(text, x, y, cell, colour):
    layers = []
    for ch in text:
        rows = GLYPHS.get(ch)
        if rows is None:
            x += 3 * cell
            continue
        for r, bits in enumerate(rows):
            for c, bit in enumerate(bits):
                if bit == "1":
                    layers.append(layer(rect(x + c * cell, y + r * cell,
                                             x + (c + 1) * cell,
                                             y + (r + 1) * cell), colour))
        x += 6 * cell
    return layers


def about_picture():
    """The About box picture, 144 x 90: a monitor with the resolution arrows
    on a blue backdrop, and the program's name."""
    width, height = 144, 90
    layers = [
        layer(rect(0, 0, width, height),
              linear((0, 0), (width, height), rgb("#0d2a5c"), rgb("#1a7fb0"))),
        layer(ellipse(118, 10, 46), radial((118, 10), 46,
                                           [(0.0, rgb("#ffffff", 0.18)),
                                            (1.0, rgb("#ffffff", 0.0))])),
    ]
    for k in range(6):
        r = 30 + k * 9
        ring = ellipse(20, 84, r)
        hole = ellipse(20, 84, r - 1.0)
        layers.append(layer((ring[0], lambda x, y, a=ring[1], b=hole[1]:
                             a(x, y) and not b(x, y)), rgb("#ffffff", 0.06)))
    # the monitor, scaled from the 32 pixel design
    s = 2.4
    ox, oy = 6, 6
    mon, screen = monitor(s * 0.8, ox + 1 * s, oy + 2 * s, ox + 31 * s,
                          oy + 24 * s, 2.6 * s, 2.2 * s)
    layers += mon
    sx0, sy0, sx1, sy1 = screen
    # a small desktop on the screen: a sun, hills and a taskbar
    screen_clip = rect(sx0, sy0, sx1, sy1)
    layers += [
        layer(ellipse((sx0 + sx1) / 2, sy0 + 8, 4.2), rgb("#ffe680")),
        layer(clipped(ellipse(sx0 + 14, sy1 + 8, 26, 16), screen_clip),
              rgb("#3fae5a")),
        layer(clipped(ellipse(sx1 - 6, sy1 + 12, 30, 18), screen_clip),
              rgb("#2f8f48")),
        layer(rect(sx0, sy1 - 4, sx1, sy1), rgb("#1c2a3c", 0.85)),
        layer(rect(sx0 + 1, sy1 - 3, sx0 + 6, sy1 - 1), rgb("#4caf50")),
    ]
    layers.append(gloss(screen, 0.2))
    cx, cy = (sx0 + sx1) / 2, (sy0 + sy1) / 2 - 2
    inset = 2.5
    for tip in ((sx0 + inset, sy0 + inset), (sx1 - inset, sy0 + inset),
                (sx0 + inset, sy1 - inset - 4), (sx1 - inset, sy1 - inset - 4)):
        layers += arrow(tip, (cx, cy), 8.0, 5.0, 3.0, rgb("#ffffff", 0.95))
    layers += stand(ox + 16 * s, oy + 23.5 * s, 2.6 * s, 8.5 * s, oy + 27.2 * s,
                    oy + 30.5 * s, s * 0.8)
    # the name, right of the monitor
    layers += text_layers("Vorlen", 88, 24, 1.5, rgb("#ffffff"))
    layers += text_layers("v2.1", 100, 40, 1.5, rgb("#ffd84a"))
    for k, (w, colour) in enumerate(((46, "#6cc4ff"), (34, "#9fd8ff"),
                                     (22, "#cfeeff"))):
        y = 58 + k * 7
        layers.append(layer(rect(88, y, 88 + w, y + 3.2, 1.6), rgb(colour)))
    return render(width, height, layers, samples=4)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(
        os.path.abspath(__file__))
    # Each icon also at the small-icon sizes of 125 %, 150 % and 200 %
    # scaling (20, 24, 32 pixels), so that the system never stretches one.
    write_ico(os.path.join(out, "app.ico"),
              [(app_icon_small(), 32), (app_icon_small(20), 32),
               (app_icon_small(24), 32), (app_icon_large(32), 8),
               (app_icon_large(48), 32)])
    write_ico(os.path.join(out, "form2.ico"),
              [(dialog_icon(), 4), (dialog_icon(16), 4), (dialog_icon(20), 4),
               (dialog_icon(24), 4)])
    write_ico(os.path.join(out, "tray_bulb.ico"),
              [(bulb_icon(), 32)] + [(bulb_icon(s), 32) for s in (20, 24, 32)])
    write_ico(os.path.join(out, "tray_pc.ico"),
              [(pc_icon(), 32)] + [(pc_icon(s), 32) for s in (20, 24, 32)])
    write_ppm(os.path.join(out, "about.ppm"), about_picture())


if __name__ == "__main__":
    main()
