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
icons=()
for size in "${ICON_SIZES[@]}"; do
    icons+=("$size=$prefix/share/icons/hicolor/${size}x$size/apps/ostrelind-setup.png")
done
python3 "$(dirname "$0")/icon_check.py" "$(dirname "$0")/../../data/icon.cpp" "${icons[@]}" ||
    fail "the desktop icons are not the window icon's picture"
echo "install layout: ok"
