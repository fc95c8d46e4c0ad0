#!/usr/bin/env python3
"""icon_check.py ICON_CPP SIZE=PNG...: each PNG is an icon of its size, not fully transparent,
and the one of 128 x 128 (the window icon's own size) holds exactly the window icon's pixels.
icon_check.py ICON_CPP --ico FILE SIZE...: the same of the PNG images of a Windows icon file,
which must hold exactly those sizes. Exits non-zero with a message on the first difference."""
import re
import struct
import sys
import zlib


def read_png(path):
    """Size and RGBA rows of a PNG as make_icon.py writes it: one IDAT chunk, rows unfiltered."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
    chunks, pos = {}, 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks[kind] = data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert (depth, colour, interlace) == (8, 6, 0), path + ": not 8-bit RGBA"
    raw, stride = zlib.decompress(chunks[b"IDAT"]), width * 4 + 1
    assert all(raw[y * stride] == 0 for y in range(height)), path + ": filtered rows"
    return width, height, b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))


def ico_images(path, sizes):
    """The icon file's images as (size, PNG bytes), checked against the sizes it must hold."""
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    assert (reserved, kind) == (0, 1), path + ": not an icon file"
    images = []
    for i in range(count):
        width, height, _, _, _, _, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        assert width == height, "%s: image %d is not square" % (path, i)
        images.append((width or 256, data[offset:offset + length]))
    held = sorted(size for size, _ in images)
    assert held == sorted(sizes), "%s holds sizes %s, not %s" % (path, held, sorted(sizes))
    return images


def main():
    source, pairs = sys.argv[1], [arg.split("=", 1) for arg in sys.argv[2:]]
    if sys.argv[2] == "--ico":
        images = ico_images(sys.argv[3], [int(size) for size in sys.argv[4:]])
        pairs = []
        for size, image in images:
            path = "%s.%d.png" % (sys.argv[3], size)
            open(path, "wb").write(image)
            pairs.append((size, path))
    # The built-in icon's bytes are alpha, blue, green, red for each pixel.
    table = open(source).read().split("{", 1)[1]
    words = bytes(int(v, 16) for v in re.findall(r"0x([0-9a-f]{2})", table))
    window_icon = b"".join(bytes((r, g, b, a)) for a, b, g, r in zip(*[iter(words)] * 4))
    compared = False
    for size, path in pairs:
        size = int(size)
        width, height, pixels = read_png(path)
        assert (width, height) == (size, size), "%s is %d x %d" % (path, width, height)
        assert any(pixels[3::4]), path + " is fully transparent"
        if size == 128:
            assert pixels == window_icon, path + " is not the window icon's picture"
            compared = True
    assert compared, "no 128 x 128 icon to compare with the window icon"


if __name__ == "__main__":
    try:
        main()
    except AssertionError as error:
        sys.exit("icon_check: %s" % error)
