# Shared by the installation tests: the files an installation holds, and the checks made of an
# installed tree. Source it from a test given the build directory as $1.
set -euo pipefail

INSTALL_BUILD=$(cd "${1:?build directory}" && pwd)
INSTALL_WORK=$(mktemp -d "${TMPDIR:-/tmp}/ost-install-XXXXXX")
trap 'rm -rf "$INSTALL_WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# require_tools TOOL...: the test skips where one is missing (scripts/deps.sh installs them).
require_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed" >&2
            exit 77
        fi
    done
}

GAMES=(doom heretic hexen strife)
ICON_SIZES=(16 32 48 64 128)
APP_ID=org.ostrelind_doom.setup

# expected_files [prefix|package]: every file and link an installation holds, relative to its
# prefix, sorted. Installed into a prefix the programs are in bin/; the Debian package keeps them
# in games/ and adds its changelog and lintian's overrides.
expected_files() {
    local layout=${1:-prefix} game size programs=bin
    [ "$layout" = package ] && programs=games
    {
        echo "$programs/ostrelind-setup"
        echo share/man/man6/ostrelind-setup.6.gz
        for game in "${GAMES[@]}"; do
            echo "$programs/ostrelind-$game-setup"
            echo "share/man/man6/ostrelind-$game-setup.6.gz"
        done
        echo "share/applications/$APP_ID.desktop"
        echo "share/metainfo/$APP_ID.metainfo.xml"
        for size in "${ICON_SIZES[@]}"; do
            echo "share/icons/hicolor/${size}x$size/apps/ostrelind-setup.png"
        done
        echo share/doc/ostrelind-setup/copyright
        if [ "$layout" = package ]; then
            echo share/doc/ostrelind-setup/changelog.Debian.gz
            echo share/lintian/overrides/ostrelind-setup
        fi
    } | LC_ALL=C sort
}

# check_links PREFIX PROGRAM_DIR: each per-game name and its manual page are relative links to
# the program and its page, so a staged or moved tree still works.
check_links() {
    local prefix=$1 programs=$2 game target
    for game in "${GAMES[@]}"; do
        target=$(readlink "$prefix/$programs/ostrelind-$game-setup") ||
            fail "$programs/ostrelind-$game-setup is not a link"
        [ "$target" = ostrelind-setup ] || fail "$programs/ostrelind-$game-setup points at $target"
        target=$(readlink "$prefix/share/man/man6/ostrelind-$game-setup.6.gz") ||
            fail "ostrelind-$game-setup.6.gz is not a link"
        [ "$target" = ostrelind-setup.6.gz ] || fail "ostrelind-$game-setup.6.gz points at $target"
    done
}

# check_gzip FILE: compressed as Debian wants, "gzip -9n": no name or time stored, best level.
check_gzip() {
    local file=$1 header
    header=$(od -An -tx1 -N10 "$file" | tr -d ' \n')
    # Magic, deflate, no flags (so no name), time 0, "maximum compression", any system.
    [[ "$header" == 1f8b08000000000002* ]] || fail "$file is not compressed with gzip -9n"
}

# check_version PROGRAM: it answers "-version" with the banner and exit status 0.
check_version() {
    local program=$1 answer
    answer=$("$program" -version) || fail "$program -version exited with status $?"
    [ "$answer" = "Ostrelind Doom 3.1.0" ] || fail "$program -version answered '$answer'"
}
