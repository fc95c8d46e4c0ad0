#!/usr/bin/env bash
# "cpack -G DEB" packs exactly the installed files under /usr, the programs in /usr/games, with
# a package dependency for every shared library the program needs, the fonts' licences in its
# copyright file and an Installed-Size counted from its files; lintian finds no error and no
# warning in it; the unpacked program answers. Given the build directory.
source "$(dirname "$0")/lib.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps file ldd readelf lintian

cpack --config "$INSTALL_BUILD/CPackConfig.cmake" -G DEB -B "$INSTALL_WORK" \
    >"$INSTALL_WORK/cpack.log" 2>&1 || fail "cpack failed: $(cat "$INSTALL_WORK/cpack.log")"
debs=("$INSTALL_WORK"/ostrelind-setup_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package made: ${debs[*]}"
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = ostrelind-setup ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = 3.1.0-1 ] || fail "wrong version"
packed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
if [ "$packed" != "$(expected_files package)" ]; then
    diff <(expected_files package) <(echo "$packed") >&2 || true
    fail "the packed files differ from the expected ones (- expected, + packed)"
fi

# Every error and warning lintian knows, pedantic ones shown too; info tags are only shown.
lintian --fail-on error,warning --pedantic --info "$deb" >"$INSTALL_WORK/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v '^N:' "$INSTALL_WORK/lintian.log")"

root=$INSTALL_WORK/root
dpkg-deb -x "$deb" "$root"
check_links "$root/usr" games
check_version "$root/usr/games/ostrelind-doom-setup"
check_gzip "$root/usr/share/doc/ostrelind-setup/changelog.Debian.gz"

# As dpkg counts it: each file's size in KiB rounded up, one for each directory and link.
counted=$(find "$root" -mindepth 1 -printf '%y %s\n' |
    awk '$1 == "f" { kib += int(($2 + 1023) / 1024); next } { kib += 1 } END { print kib }')
size=$(dpkg-deb -f "$deb" Installed-Size)
[ $((size - counted)) -le 1 ] && [ $((counted - size)) -le 1 ] ||
    fail "Installed-Size is $size KiB for $counted KiB of files"

# The package that holds each library the program itself names must be a dependency.
depends=$(dpkg-deb -f "$deb" Depends)
# One package name a line, versions and alternatives' bars dropped.
depends_names=$(sed -E 's/ *\([^)]*\)//g; s/ *[,|] */\n/g' <<<"$depends")
program=$root/usr/games/ostrelind-setup
needed=$(readelf -d "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
[ -n "$needed" ] || fail "the program names no library"
for library in $needed; do
    path=$(ldd "$program" | awk -v name="$library" '$1 == name && $3 ~ /^\// { print $3 }')
    [ -n "$path" ] || fail "$library is not found"
    real=$(readlink -f "$path")
    owner=""
    # Debian 12 merges /lib into /usr/lib, but dpkg knows each file under one of the two names.
    for name in "$real" "${real#/usr}" "/usr$real"; do
        owner=$(dpkg -S "$name" 2>/dev/null | head -n 1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || fail "no package holds $library"
    grep -qxF "$owner" <<<"$depends_names" ||
        fail "Depends ($depends) lacks $owner, which holds $library"
done
for sdl in libsdl2-2.0-0 libsdl2-net-2.0-0; do
    grep -qxF "$sdl" <<<"$depends_names" || fail "Depends lacks $sdl: $depends"
done

copyright=$root/usr/share/doc/ostrelind-setup/copyright
for licence in "License: X11" "License: OFL-1.1" "License: public-domain" \
    "SIL OPEN FONT LICENSE Version 1.1" "Permission is hereby granted"; do
    grep -qF "$licence" "$copyright" || fail "the copyright file lacks '$licence'"
done
echo "package: ok"
