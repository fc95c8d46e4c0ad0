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

# Every file and link an installation holds, relative to its prefix, sorted.
expected_files() {
    local game size
    {
        echo bin/ostrelind-setup
        echo share/man/man6/ostrelind-setup.6
        for game in "${GAMES[@]}"; do
            echo "bin/ostrelind-$game-setup"
            echo "share/man/man6/ostrelind-$game-setup.6"
        done
        echo "share/applications/$APP_ID.desktop"
        echo "share/metainfo/$APP_ID.metainfo.xml"
        for size in "${ICON_SIZES[@]}"; do
            echo "share/icons/hicolor/${size}x$size/apps/ostrelind-setup.png"
        done
        echo share/doc/ostrelind-setup/copyright
    } | LC_ALL=C sort
}

# check_links PREFIX: each per-game name and its manual page are relative links to the program
# and its page, so a staged or moved tree still works.
check_links() {
    local prefix=$1 game target
    for game in "${GAMES[@]}"; do
        target=$(readlink "$prefix/bin/ostrelind-$game-setup") ||
            fail "bin/ostrelind-$game-setup is not a link"
        [ "$target" = ostrelind-setup ] || fail "bin/ostrelind-$game-setup points at $target"
        target=$(readlink "$prefix/share/man/man6/ostrelind-$game-setup.6") ||
            fail "ostrelind-$game-setup.6 is not a link"
        [ "$target" = ostrelind-setup.6 ] || fail "ostrelind-$game-setup.6 points at $target"
    done
}

# check_version PROGRAM: it answers "-version" with the banner and exit status 0.
check_version() {
    local program=$1 answer
    answer=$("$program" -version) || fail "$program -version exited with status $?"
    [ "$answer" = "Ostrelind Doom 3.1.0" ] || fail "$program -version answered '$answer'"
}
