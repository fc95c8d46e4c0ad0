#!/usr/bin/env bash
# A fatal error shows SDL's error box on a real X display and exits with 255 once it is
# dismissed; with "-nogui" no box appears. Given the build directory.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/ost-e2e-XXXXXX")
xvfb=""
program=""
cleanup() {
    [ -n "$program" ] && kill -TERM "$program" 2>/dev/null || true
    [ -n "$xvfb" ] && kill -TERM "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$root/err" ] && sed 's/^/  stderr: /' "$root/err" >&2
    exit 1
}

export HOME="$root/home" XDG_DATA_HOME="$root/data" TMPDIR="$root"
unset SDL_VIDEODRIVER TEMP DOOMWADDIR DOOMWADPATH || true
mkdir -p "$HOME"
mkfifo "$root/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/displayfd" 2>"$root/xvfb.log" &
xvfb=$!
read -r -t 10 number <"$root/displayfd" || fail "Xvfb did not start: $(cat "$root/xvfb.log")"
export DISPLAY=":$number"

rsp="$root/bad.rsp"
printf -- '-warp "1' >"$rsp"
message="Quotes unclosed in response file '$rsp'"
title="Ostrelind Doom 3.1.0"

status=0
timeout 20 "$build/ostrelind-setup" -nogui "@$rsp" >/dev/null 2>"$root/err" || status=$?
[ "$status" = 255 ] || fail "-nogui: exit status $status, expected 255"
[ "$(cat "$root/err"; echo .)" = "$message"$'\n\n.' ] || fail "-nogui: wrong standard error"
# xdotool's search misses the box's UTF-8 title; xwininfo lists it.
find_box() {
    xwininfo -root -tree | awk -v t="\"$title\":" 'index($0, t) { print $1; exit }'
}
[ -z "$(find_box)" ] || fail "-nogui showed a window"

"$build/ostrelind-setup" "@$rsp" >/dev/null 2>"$root/err" &
program=$!
box=""
for _ in $(seq 200); do
    box=$(find_box)
    [ -n "$box" ] && break
    kill -0 "$program" 2>/dev/null || fail "the program ended without showing the box"
    sleep 0.1
done
[ -n "$box" ] || fail "no error box appeared"
# The message is on standard error before the box waits for the user.
[ "$(cat "$root/err"; echo .)" = "$message"$'\n\n.' ] || fail "box: wrong standard error"
kill -0 "$program" 2>/dev/null || fail "the program did not wait for the box"
if [ -n "${OST_E2E_SHOT:-}" ] && command -v import >/dev/null; then
    import -window root "$OST_E2E_SHOT"
fi

xdotool windowfocus --sync "$box"
for _ in $(seq 100); do
    kill -0 "$program" 2>/dev/null || break
    xdotool key Return
    sleep 0.2
done
status=0
wait "$program" || status=$?
program=""
[ "$status" = 255 ] || fail "box: exit status $status, expected 255"
echo "PASS: fatal_box_test"
