#!/usr/bin/env python3
"""Makes the three code page 437 fonts of the text screen from Debian's console fonts.

    apt-get install console-setup-linux xfonts-base
    data/make_fonts.py            # rewrites data/font_small.cpp, font_normal.cpp, font_large.cpp

8 x 16: the VGA fonts of console-setup (from u_vga16.bdf); 16 x 32: the Terminus fonts of
console-setup; each glyph is looked up by its Unicode value in the fonts' Unicode tables.
4 x 8: no such font exists, so it is derived: the 4 x 6 "fixed" font of xfonts-base placed one
row down in the 4 x 8 cell, the line and block characters drawn here so that they join from
cell to cell, and the few symbols the 4 x 6 font lacks drawn by hand below. See FONTS.md.
"""

import argparse
import glob
import gzip
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Code page 437 as the VGA shows it, bytes 0-255 (0 is blank).
CP437 = [0] + [ord(c) for c in
               "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"] + list(range(0x20, 0x7F)) + [0x2302] + [
    ord(bytes([b]).decode("cp437")) for b in range(0x80, 0x100)]
assert len(CP437) == 256

# Glyphs some fonts file under a neighbouring code point.
ALTERNATIVES = {0x25BA: [0x25B6, 0x25B8], 0x25C4: [0x25C0, 0x25C2]}


def load_psf(path):
    """(width, height, {code point: glyph}, {code point: glyph}, pixel(glyph, x, y)): the first
    map holds every code point a glyph lists, the second only the first one each lists. Console
    fonts list approximations after a glyph's own character (the single-line glyph also stands
    for the double line in a font without one), so the first listed is the glyph's own."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    umap = {}
    primary = {}
    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, height, rowbytes, start = 8, charsize, 1, 4
        table = data[start + count * charsize:]
        if mode & 6:
            glyph, i, in_sequence, first = 0, 0, False, True
            while glyph < count and i + 1 < len(table):
                value = struct.unpack_from("<H", table, i)[0]
                i += 2
                if value == 0xFFFF:
                    glyph, in_sequence, first = glyph + 1, False, True
                elif value == 0xFFFE:
                    in_sequence, first = True, False
                elif not in_sequence:
                    umap.setdefault(value, glyph)
                    if first:
                        primary.setdefault(value, glyph)
                    first = False
    else:
        _, _, start, flags, count, charsize, height, width = struct.unpack_from("<8I", data, 0)
        rowbytes = (width + 7) // 8
        table = data[start + count * charsize:]
        if flags & 1:
            glyph, i, in_sequence, first = 0, 0, False, True
            while glyph < count and i < len(table):
                b = table[i]
                if b == 0xFF:
                    glyph, in_sequence, first, i = glyph + 1, False, True, i + 1
                    continue
                if b == 0xFE:
                    in_sequence, first, i = True, False, i + 1
                    continue
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                char = table[i:i + length].decode("utf-8")
                i += length
                if not in_sequence:
                    umap.setdefault(ord(char), glyph)
                    if first:
                        primary.setdefault(ord(char), glyph)
                    first = False

    def pixel(glyph, x, y):
        byte = data[start + glyph * charsize + y * rowbytes + x // 8]
        return (byte >> (7 - x % 8)) & 1

    return width, height, umap, primary, pixel


def load_pcf(path):
    """({code point: glyph}, glyph -> set of (x, y) from the top of the font's cell)"""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    assert data[:4] == b"\x01fcp", path
    tables = {}
    for i in range(struct.unpack_from("<i", data, 4)[0]):
        kind, _, _, offset = struct.unpack_from("<iiii", data, 8 + 16 * i)
        tables[kind] = offset

    def table(kind):
        offset = tables[kind]
        fmt = struct.unpack_from("<i", data, offset)[0]
        return fmt, (">" if fmt & 4 else "<"), offset + 4

    fmt, e, p = table(1 << 2)
    metrics = []
    if fmt & 0x100:
        count = struct.unpack_from(e + "h", data, p)[0]
        p += 2
        for _ in range(count):
            metrics.append([b - 0x80 for b in data[p:p + 5]])
            p += 5
    else:
        count = struct.unpack_from(e + "i", data, p)[0]
        p += 4
        for _ in range(count):
            metrics.append(list(struct.unpack_from(e + "5h", data, p)))
            p += 12
    fmt, e, p = table(1 << 3)
    count = struct.unpack_from(e + "i", data, p)[0]
    offsets = struct.unpack_from(e + "%di" % count, data, p + 4)
    bits = p + 4 + 4 * count + 16
    pad = 1 << (fmt & 3)
    msb_first = bool(fmt & 8)
    _, e, p = table(1 << 5)
    min2, max2, min1, max1, _ = struct.unpack_from(e + "5h", data, p)
    columns = max2 - min2 + 1
    indices = struct.unpack_from(e + "%dH" % (columns * (max1 - min1 + 1)), data, p + 10)
    umap = {(min1 + k // columns) * 256 + min2 + k % columns: g
            for k, g in enumerate(indices) if g != 0xFFFF}
    _, e, p = table((1 << 8) if (1 << 8) in tables else (1 << 1))
    font_ascent = struct.unpack_from(e + "i", data, p + 8)[0]

    def glyph_points(g):
        left, right, _, ascent, descent = metrics[g]
        w, h = right - left, ascent + descent
        rowbytes = ((w + 7) // 8 + pad - 1) // pad * pad
        points = set()
        for y in range(h):
            for x in range(w):
                byte = data[bits + offsets[g] + y * rowbytes + x // 8]
                bit = (byte >> (7 - x % 8)) if msb_first else (byte >> (x % 8))
                if bit & 1:
                    points.add((left + x, font_ascent - ascent + y))
        return points

    return umap, glyph_points


def fonts_in(directory, pattern, first):
    paths = sorted(glob.glob(os.path.join(directory, pattern)))
    preferred = [p for p in paths if os.path.basename(p).startswith(first)]
    return preferred + [p for p in paths if p not in preferred]


def glyphs_from_psf(paths, width, height):
    """256 glyphs as lists of rows of 0/1, each found by its Unicode value: the first font of
    the list with a glyph of its own for it, else the first that lists it at all; returns the
    glyphs and which file gave each."""
    fonts = [(os.path.basename(p), load_psf(p)) for p in paths]
    glyphs, origin = [], []
    for byte, cp in enumerate(CP437):
        if cp in (0, 0x20, 0xA0):
            glyphs.append([[0] * width for _ in range(height)])
            origin.append("blank")
            continue
        found = None
        for own in (True, False):
            for candidate in [cp] + ALTERNATIVES.get(cp, []):
                for name, (w, h, umap, primary, pixel) in fonts:
                    table = primary if own else umap
                    if not found and (w, h) == (width, height) and candidate in table:
                        found = (name, table[candidate], pixel)
        if not found:
            sys.exit("no glyph for U+%04X (byte %d) in %s" % (cp, byte, [n for n, _ in fonts]))
        name, g, pixel = found
        glyphs.append([[pixel(g, x, y) for x in range(width)] for y in range(height)])
        origin.append(name)
    return glyphs, origin


# Line characters: (up, right, down, left), 0 none, 1 single, 2 double.
BOX = {
    0xB3: (1, 0, 1, 0), 0xB4: (1, 0, 1, 1), 0xB5: (1, 0, 1, 2), 0xB6: (2, 0, 2, 1),
    0xB7: (0, 0, 2, 1), 0xB8: (0, 0, 1, 2), 0xB9: (2, 0, 2, 2), 0xBA: (2, 0, 2, 0),
    0xBB: (0, 0, 2, 2), 0xBC: (2, 0, 0, 2), 0xBD: (2, 0, 0, 1), 0xBE: (1, 0, 0, 2),
    0xBF: (0, 0, 1, 1), 0xC0: (1, 1, 0, 0), 0xC1: (1, 1, 0, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 1, 0), 0xC4: (0, 1, 0, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 2, 1, 0),
    0xC7: (2, 1, 2, 0), 0xC8: (2, 2, 0, 0), 0xC9: (0, 2, 2, 0), 0xCA: (2, 2, 0, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 2, 0), 0xCD: (0, 2, 0, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 2, 0, 2), 0xD0: (2, 1, 0, 1), 0xD1: (0, 2, 1, 2), 0xD2: (0, 1, 2, 1),
    0xD3: (2, 1, 0, 0), 0xD4: (1, 2, 0, 0), 0xD5: (0, 2, 1, 0), 0xD6: (0, 1, 2, 0),
    0xD7: (2, 1, 2, 1), 0xD8: (1, 2, 1, 2), 0xD9: (1, 0, 0, 1), 0xDA: (0, 1, 1, 0),
}


def draw_box(sides, width, height, cx, cy):
    """A line character whose lines run through column cx and row cy (doubles one pixel to
    either side) and on to the cell's edges, so that neighbouring cells join."""
    up, right, down, left = sides
    vertical_double = up == 2 or down == 2
    horizontal_double = left == 2 or right == 2
    vertical_single = up == 1 or down == 1
    horizontal_single = left == 1 or right == 1
    # A double line is drawn as the outline of a three-pixel "pipe". Where a double meets a
    # single line the pipe ends on that line; where it meets another double the two pipes
    # overlap in the crossing.
    v_end = 0 if horizontal_single and not horizontal_double else 1
    h_end = 0 if vertical_single and not vertical_double else 1
    margin = 2
    span_x = range(-margin, width + margin)
    span_y = range(-margin, height + margin)
    pipe = set()
    for x in span_x:
        for y in span_y:
            dx, dy = x - cx, y - cy
            if abs(dx) <= 1 and ((up == 2 and dy <= v_end) or (down == 2 and dy >= -v_end)):
                pipe.add((x, y))
            if abs(dy) <= 1 and ((left == 2 and dx <= h_end) or (right == 2 and dx >= -h_end)):
                pipe.add((x, y))
    points = {(x, y) for (x, y) in pipe
              if any((x + i, y + j) not in pipe for i in (-1, 0, 1) for j in (-1, 0, 1))}
    # A single line that meets a double pipe from one side stops at the pipe's wall; one that
    # carries on through the other side crosses it.
    for direction, opposite, crossed, sign, horizontal in (
            (up, down, horizontal_double, -1, False), (down, up, horizontal_double, 1, False),
            (left, right, vertical_double, -1, True), (right, left, vertical_double, 1, True)):
        if direction != 1:
            continue
        stop = 1 if crossed and opposite != 1 else 0
        for t in (span_x if horizontal else span_y):
            if sign * (t - (cx if horizontal else cy)) >= stop:
                points.add((t, cy) if horizontal else (cx, t))
    return [[1 if (x, y) in points else 0 for x in range(width)] for y in range(height)]


def rows_of(pattern):
    return [[1 if c == "#" else 0 for c in row] for row in pattern]


# The symbols the 4 x 6 font lacks or cannot tell from others, drawn for a 4 x 8 cell.
SMALL_SYMBOLS = {
    0x263A: ["....", "#.#.", "....", "#.#.", ".#..", "....", "....", "...."],
    0x263B: ["....", "###.", ".#..", "###.", ".#..", "#.#.", "###.", "...."],
    0x25D8: ["####", "####", "####", "#..#", "#..#", "####", "####", "####"],
    0x25CB: ["....", "....", ".##.", "#..#", "#..#", ".##.", "....", "...."],
    0x25D9: ["####", "####", "#..#", ".##.", ".##.", "#..#", "####", "####"],
    0x2642: ["....", ".###", "..##", ".#.#", "#.#.", ".#..", "....", "...."],
    0x2640: ["....", ".#..", "#.#.", ".#..", "###.", ".#..", "....", "...."],
    0x263C: ["....", "#..#", ".##.", ".##.", "#..#", "....", "....", "...."],
    0x2666: ["....", "....", ".#..", "###.", "###.", ".#..", "....", "...."],
    0x2219: ["....", "....", "....", ".##.", ".##.", "....", "....", "...."],
    # The 4 x 6 font's Θ is its zero.
    0x0398: ["....", ".##.", "#..#", "####", "#..#", ".##.", "....", "...."],
    0x25BA: ["....", "#...", "##..", "###.", "##..", "#...", "....", "...."],
    0x25C4: ["....", "..#.", ".##.", "###.", ".##.", "..#.", "....", "...."],
    0x203C: ["....", "#.#.", "#.#.", "#.#.", "#.#.", "....", "#.#.", "...."],
    0x25AC: ["....", "....", "....", "....", "###.", "###.", "....", "...."],
    0x21A8: [".#..", "###.", ".#..", ".#..", "###.", ".#..", "###.", "...."],
    0x25B2: ["....", "....", "....", ".#..", "###.", "....", "....", "...."],
    0x25BC: ["....", "....", "....", "###.", ".#..", "....", "....", "...."],
    0x2302: ["....", "....", ".#..", "#.#.", "#.#.", "###.", "....", "...."],
}

# Shades and blocks, drawn so that they tile.
def small_block(byte):
    w, h = 4, 8
    if byte == 0xB0:
        return [[1 if (x % 2 == 0 and (y % 4 == 0 if x % 4 == 0 else y % 4 == 2)) else 0
                 for x in range(w)] for y in range(h)]
    if byte == 0xB1:
        return [[(x + y) % 2 for x in range(w)] for y in range(h)]
    if byte == 0xB2:
        return [[0 if (x % 2 == 0 and (y % 2 == 0)) else 1 for x in range(w)] for y in range(h)]
    shapes = {
        0xDB: lambda x, y: 1,
        0xDC: lambda x, y: y >= 4,
        0xDD: lambda x, y: x < 2,
        0xDE: lambda x, y: x >= 2,
        0xDF: lambda x, y: y < 4,
    }
    if byte in shapes:
        return [[1 if shapes[byte](x, y) else 0 for x in range(w)] for y in range(h)]
    return None


def small_glyphs(misc_dir):
    umap, points = load_pcf(os.path.join(misc_dir, "4x6.pcf.gz"))
    glyphs, origin = [], []
    for byte, cp in enumerate(CP437):
        if byte in BOX:
            glyphs.append(draw_box(BOX[byte], 4, 8, 1, 3))
            origin.append("drawn")
        elif small_block(byte) is not None:
            glyphs.append(small_block(byte))
            origin.append("drawn")
        elif cp in SMALL_SYMBOLS:
            glyphs.append(rows_of(SMALL_SYMBOLS[cp]))
            origin.append("drawn")
        elif cp in (0, 0x20, 0xA0):
            glyphs.append([[0] * 4 for _ in range(8)])
            origin.append("blank")
        elif cp in umap:
            pts = points(umap[cp])
            glyphs.append([[1 if (x, y - 1) in pts else 0 for x in range(4)] for y in range(8)])
            origin.append("4x6.pcf.gz")
        else:
            sys.exit("no 4 x 6 glyph for U+%04X (byte %d)" % (cp, byte))
    return glyphs, origin


def pack(glyphs, width, height):
    """Least significant bit first, row after row, rows running on within a byte."""
    out = bytearray(256 * width * height // 8)
    for g, rows in enumerate(glyphs):
        assert len(rows) == height and all(len(r) == width for r in rows)
        for y in range(height):
            for x in range(width):
                if rows[y][x]:
                    bit = (g * height + y) * width + x
                    out[bit >> 3] |= 1 << (bit & 7)
    return bytes(out)


def write_cpp(path, symbol, data, description):
    lines = ["// %s" % description,
             "// Generated by data/make_fonts.py; do not edit.",
             '#include "data/font_data.h"', "",
             "const std::uint8_t %s[%d] = {" % (symbol, len(data))]
    for i in range(0, len(data), 16):
        lines.append("    " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--consolefonts", default="/usr/share/consolefonts")
    parser.add_argument("--misc", default="/usr/share/fonts/X11/misc")
    parser.add_argument("--out", default=HERE)
    args = parser.parse_args()

    normal, normal_from = glyphs_from_psf(
        fonts_in(args.consolefonts, "*-VGA16.psf.gz", "Uni2-"), 8, 16)
    large, large_from = glyphs_from_psf(
        fonts_in(args.consolefonts, "*-Terminus32x16.psf.gz", "Uni2-"), 16, 32)
    small, small_from = small_glyphs(args.misc)
    write_cpp(os.path.join(args.out, "font_small.cpp"), "ost_font_small_bits",
              pack(small, 4, 8), "4 x 8 code page 437 font derived from the 4x6 fixed font.")
    write_cpp(os.path.join(args.out, "font_normal.cpp"), "ost_font_normal_bits",
              pack(normal, 8, 16), "8 x 16 code page 437 font from console-setup's VGA fonts.")
    write_cpp(os.path.join(args.out, "font_large.cpp"), "ost_font_large_bits",
              pack(large, 16, 32), "16 x 32 code page 437 font from console-setup's Terminus.")
    for name, origin in (("small", small_from), ("normal", normal_from), ("large", large_from)):
        counts = {}
        for o in origin:
            counts[o] = counts.get(o, 0) + 1
        print(name, ", ".join("%s: %d" % kv for kv in sorted(counts.items())))


if __name__ == "__main__":
    main()
