# Sourced by scripts/run and scripts/test: installs the Debian packages that are missing.
# Usage: ost_install_packages package...

OST_BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-net-dev"
OST_TEST_PACKAGES="clang libclang-rt-14-dev libgtest-dev libbenchmark-dev xvfb xdotool x11-utils
    iproute2 util-linux procps imagemagick freedoom"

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
