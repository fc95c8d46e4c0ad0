# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing.
# Usage: ost_install_packages package...

# python3: the build draws the desktop icons with data/make_icon.py. libncurses-dev: the terminal
# screen (ncursesw, found through pkg-config). libx11-dev: the SDL screen's X11 adapter calls
# Xlib itself. nlohmann-json3-dev: Heroic Games Launcher's lists of installed games are JSON.
# dpkg-dev and file: cpack's Debian package (dpkg-shlibdeps). The README's Install section lists
# the same packages.
OST_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-net-dev python3
    libncurses-dev libx11-dev nlohmann-json3-dev dpkg-dev file"
# xfonts-base: SDL's X11 message box needs a core font, which Xvfb alone does not bring.
# python3: the whole-program runs send window-manager requests with it, and scripts/check
# finds include cycles with it; clang-format: scripts/check's formatting check.
# desktop-file-utils, appstream, man-db, groff-base: the installation test validates the menu
# entry, the metadata and the manual page; dpkg-dev and file: cpack's Debian package
# (dpkg-shlibdeps); lintian: the package test; git: scripts/check lists the tracked files with
# it. tmux: the terminal screen's tests run the program in its panes.
OST_TEST_PACKAGES="git clang clang-format libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb
    xfonts-base xdotool x11-utils iproute2 util-linux procps imagemagick python3 locales
    desktop-file-utils appstream man-db groff-base dpkg-dev file tmux lintian"
# The Windows cross build and its tests under Wine (scripts/build-windows); icoutils: the zip's
# test reads the program's resources with wrestool.
OST_WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64 libgtest-dev
    dpkg-dev icoutils"

ost_install_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing missing packages: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
            apt-get update && apt-get install -y --no-install-recommends "${missing[@]}" || {
                echo "error: could not install: ${missing[*]}" >&2
                return 1
            }
        fi
    else
        echo "error: these Debian packages are missing: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get install ${missing[*]}" >&2
        return 1
    fi
}

# The tests look for a real IWAD that nobody here made: Freedoom's, from Debian's archive. The
# freedoom package depends on a game engine, which this project must not pull in, so only its
# WAD files are unpacked, into /usr/local/share/games/doom (searched through the default
# XDG_DATA_DIRS). Without root or without the archive the tests that need them skip.
ost_install_freedoom() {
    local target=/usr/local/share/games/doom work
    [ -f "$target/freedoom2.wad" ] && return 0
    [ -f /usr/share/games/doom/freedoom2.wad ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "note: Freedoom's IWADs are not installed; the tests that need them will skip" >&2
        return 0
    fi
    work=$(mktemp -d)
    if (cd "$work" && apt-get download freedoom >/dev/null 2>&1) ||
        (apt-get update >/dev/null 2>&1 && cd "$work" && apt-get download freedoom >/dev/null 2>&1); then
        dpkg-deb -x "$work"/freedoom_*.deb "$work/root" &&
            mkdir -p "$target" &&
            cp "$work"/root/usr/share/games/doom/freedoom*.wad "$target/" &&
            echo "Unpacked Freedoom's IWADs into $target"
    else
        echo "note: could not download Freedoom; the tests that need it will skip" >&2
    fi
    rm -rf "$work"
    return 0
}
