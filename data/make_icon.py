#!/usr/bin/env python3
"""Makes the window icon: data/make_icon.py rewrites data/icon.cpp (and icon.png with -png).

With --hicolor DIR --sizes N... it writes only the desktop's icon theme files instead, the same
picture drawn N x N as DIR/<N>x<N>/apps/NAME.png (the build runs this). With --ico FILE
--sizes N... it writes only a Windows icon file holding the picture at each size, for the
program file's icon resource.

A 128 x 128 picture of a text-mode window on a dark blue (4, 20, 64) tile with rounded,
soft-edged corners on a transparent ground: a grey title bar, a bright cyan frame and a few
lines of "text". Each pixel is stored as the little-endian word red << 24 | green << 16 |
blue << 8 | alpha, so its bytes are alpha, blue, green, red in memory.
"""

import argparse
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 128
DARK_BLUE = (4, 20, 64)
CYAN = (84, 254, 254)
GREY = (168, 168, 168)
BLUE = (0, 0, 168)
WHITE = (254, 254, 254)
YELLOW = (254, 254, 84)
SHADOW = (0, 0, 0)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if x < left or x >= right or y < top or y >= bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """Colour and opacity at a point of the picture (coordinates in pixels, fractional)."""
    if not inside_rounded(x, y, 2, 2, 126, 126, 18):
        return (0, 0, 0), 0.0
    # The window inside the tile: frame, title bar, text lines, and its shadow.
    wl, wt, wr, wb = 20, 24, 104, 100
    if wl <= x < wr and wt <= y < wb:
        if wt + 4 <= y < wt + 16 and wl + 4 <= x < wr - 4:
            if 44 <= x < 84 and wt + 8 <= y < wt + 12:
                return BLUE, 1.0
            return GREY, 1.0
        on_frame = (wl + 1 <= x < wl + 3 or wr - 3 <= x < wr - 1 or wt + 1 <= y < wt + 3
                    or wb - 3 <= y < wb - 1 or wt + 18 <= y < wt + 20)
        if on_frame:
            return CYAN, 1.0
        for i, (length, colour) in enumerate(((52, WHITE), (40, GREY), (48, GREY), (28, YELLOW))):
            top = wt + 26 + i * 11
            if top <= y < top + 5 and wl + 10 <= x < wl + 10 + length:
                return colour, 1.0
        return DARK_BLUE, 1.0
    if wl + 6 <= x < wr + 6 and wt + 6 <= y < wb + 6:
        return SHADOW, 1.0
    return DARK_BLUE, 1.0


def render(size=SIZE):
    """The picture drawn size x size pixels; each pixel averages a grid of samples (four by four
    at full size, finer when smaller) so edges fade out smoothly."""
    scale = SIZE / size
    n = max(4, math.ceil(4 * scale))
    pixels = []
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    (cr, cg, cb), ca = colour_at((px + (sx + 0.5) / n) * scale,
                                                 (py + (sy + 0.5) / n) * scale)
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            if a > 0:
                pixels.append((round(r / a), round(g / a), round(b / a), round(255 * a / n / n)))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


def png_bytes(pixels, size=SIZE):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y * size:(y + 1) * size])
                   for y in range(size))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def write_whole(path, data):
    # Written whole under another name first: an interrupted build leaves no torn icon behind.
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def write_png(path, pixels, size=SIZE):
    write_whole(path, png_bytes(pixels, size))


def write_ico(path, sizes):
    """An icon file of PNG images, one per size (256 is stored as 0 in its directory entry)."""
    images = [png_bytes(render(size), size) for size in sizes]
    offset = 6 + 16 * len(images)
    header = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        header += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    write_whole(path, header + b"".join(images))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-png", action="store_true", help="also write icon.png to look at")
    parser.add_argument("--hicolor", metavar="DIR", help="write only the icon theme's PNG files")
    parser.add_argument("--ico", metavar="FILE", help="write only a Windows icon file")
    parser.add_argument("--sizes", type=int, nargs="+", default=[SIZE],
                        help="with --hicolor or --ico (at most 256)")
    parser.add_argument("--name", default="ostrelind-setup", help="icon name (with --hicolor)")
    args = parser.parse_args()
    if args.ico:
        if any(not 1 <= size <= 256 for size in args.sizes):
            parser.error("an icon file holds sizes from 1 to 256")
        write_ico(args.ico, args.sizes)
        return
    if args.hicolor:
        for size in args.sizes:
            folder = os.path.join(args.hicolor, "%dx%d" % (size, size), "apps")
            os.makedirs(folder, exist_ok=True)
            write_png(os.path.join(folder, args.name + ".png"), render(size), size)
        return
    pixels = render()
    data = b"".join(struct.pack("<I", r << 24 | g << 16 | b << 8 | a) for r, g, b, a in pixels)
    lines = ["// The window icon, 128 x 128; see icon_data.h for the pixel format.",
             "// Generated by data/make_icon.py; do not edit.",
             '#include "data/icon_data.h"', "",
             "const std::uint8_t ost_icon_pixels[OST_ICON_SIZE * OST_ICON_SIZE * 4] = {"]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % v for v in data[i:i + 16]) + ",")
    lines.append("};")
    with open(os.path.join(HERE, "icon.cpp"), "w") as f:
        f.write("\n".join(lines) + "\n")
    if args.png:
        write_png(os.path.join(HERE, "icon.png"), pixels)
    counts = {}
    for p in pixels:
        if p[3] == 255:
            counts[p[:3]] = counts.get(p[:3], 0) + 1
    top = sorted(counts.items(), key=lambda kv: -kv[1])[:3]
    print("opaque colours, most used first:", top)


if __name__ == "__main__":
    main()
