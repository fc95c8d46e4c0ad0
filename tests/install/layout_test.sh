#!/usr/bin/env bash
# "cmake --install" into a temporary prefix lays out exactly the expected files; the installed
# program answers under a per-game name; the desktop's own validators and man find nothing to
# say of the menu entry, the metadata and the manual pages; the icons are the window icon's
# picture. Given the build directory.
source "$(dirname "$0")/lib.sh"
require_tools desktop-file-validate appstreamcli man lexgrog python3

prefix=$INSTALL_WORK/prefix
cmake --install "$INSTALL_BUILD" --prefix "$prefix" >"$INSTALL_WORK/install.log" ||
    fail "cmake --install failed: $(cat "$INSTALL_WORK/install.log")"

actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(expected_files)" ]; then
    diff <(expected_files) <(echo "$actual") >&2 || true
    fail "the installed files differ from the expected ones (- expected, + installed)"
fi
empty=$(find "$prefix" -type d -empty)
[ -z "$empty" ] || fail "empty directories installed: $empty"
[ -x "$prefix/bin/ostrelind-setup" ] || fail "the program is not executable"
check_links "$prefix" bin
check_version "$prefix/bin/ostrelind-heretic-setup"

# Hints count too: an entry with two main categories shows twice in some menus.
out=$(desktop-file-validate "$prefix/share/applications/$APP_ID.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"

# The validator does not look for the programs: the entry and each game's action start an
# installed name.
execs=$(sed -nE 's/^Exec=([^ ]+).*/\1/p' "$prefix/share/applications/$APP_ID.desktop")
[ "$(echo "$execs" | LC_ALL=C sort)" = "$(cd "$prefix/bin" && ls | LC_ALL=C sort)" ] ||
    fail "the menu entry starts $(echo $execs), not each installed name once"

# validate-tree also checks that the metadata's desktop entry is installed beside it.
for command in "validate --no-net --pedantic $prefix/share/metainfo/$APP_ID.metainfo.xml" \
    "validate-tree --no-net --pedantic $prefix"; do
    # shellcheck disable=SC2086
    out=$(appstreamcli $command 2>&1) || fail "appstreamcli $command: $out"
    if grep -E '^ *[EWIP]: ' <<<"$out" >&2; then
        fail "appstreamcli $command reported issues"
    fi
done

# The manual page, through each of its names; groff's warnings go to standard error.
check_gzip "$prefix/share/man/man6/ostrelind-setup.6.gz"
for page in "$prefix"/share/man/man6/*.6.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$INSTALL_WORK/page.txt" \
        2>"$INSTALL_WORK/man.err" || fail "man -l $page failed: $(cat "$INSTALL_WORK/man.err")"
    [ ! -s "$INSTALL_WORK/man.err" ] || fail "man warns about $page: $(cat "$INSTALL_WORK/man.err")"
    grep -q '^EXIT STATUS' "$INSTALL_WORK/page.txt" || fail "$page does not render"
done
# Each name has its own entry in the page's NAME line, which is what "man NAME" looks up.
names=$(lexgrog "$prefix/share/man/man6/ostrelind-setup.6.gz" | sed -E 's/.*: "([^ ]+) - .*/\1/')
for game in "" "${GAMES[@]/%/-}"; do
    grep -qx -- "ostrelind-${game}setup" <<<"$names" ||
        fail "the manual page's NAME line lacks ostrelind-${game}setup"
done

# Each icon is a PNG of its size, and the largest holds exactly the window icon's pixels.
window_icon=$(dirname "$0")/../../data/icon.cpp
python3 - "$prefix/share/icons/hicolor" "$window_icon" "${ICON_SIZES[@]}" <<'PY'
import re, struct, sys, zlib
theme, source, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]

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


for size in sizes:
    path = "%s/%dx%d/apps/ostrelind-setup.png" % (theme, size, size)
    width, height, pixels = read_png(path)
    assert (width, height) == (size, size), "%s is %d x %d" % (path, width, height)
    assert any(pixels[3::4]), path + " is fully transparent"

# The built-in icon's bytes are alpha, blue, green, red for each pixel.
table = open(source).read().split("{", 1)[1]
words = bytes(int(v, 16) for v in re.findall(r"0x([0-9a-f]{2})", table))
window_icon = b"".join(bytes((r, g, b, a)) for a, b, g, r in zip(*[iter(words)] * 4))
_, _, largest = read_png("%s/128x128/apps/ostrelind-setup.png" % theme)
assert largest == window_icon, "the 128 x 128 icon is not the window icon's picture"
PY
echo "install layout: ok"
