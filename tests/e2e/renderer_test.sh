#!/usr/bin/env bash
# Under Xvfb, whose OpenGL draws on the processor, the program shows its screen through SDL's own
# renderer; the picture is pixel for pixel the one of SDL's OpenGL renderer (asked for with
# SDL_RENDER_DRIVER): the main menu, the join window over it, and that window again after it was
# unmapped and mapped (an exposed window is drawn again).
. "$(dirname "$0")/lib.sh"
for tool in import compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool (imagemagick) is not installed" >&2
        exit 77
    fi
done
e2e_start_x

# shoot <name>: the three pictures as <name>-<n>.png, the program run with the environment given
# after the name.
shoot() {
    local name=$1
    shift
    env "$@" "$E2E_BIN/ostrelind-setup" -game doom >"$E2E_ROOT/program.out" \
        2>"$E2E_ROOT/program.err" &
    E2E_PID=$!
    local id
    id=$(e2e_window)
    sleep 0.3
    import -window root "$E2E_ROOT/$name-1.png"
    # "Join a Network Game" is the ninth button.
    e2e_keys Down Down Down Down Down Down Down Down Return
    sleep 0.3
    import -window root "$E2E_ROOT/$name-2.png"
    xdotool windowunmap --sync "$id"
    xdotool windowmap --sync "$id"
    xdotool windowfocus --sync "$id"
    sleep 0.3
    import -window root "$E2E_ROOT/$name-3.png"
    e2e_keys Escape Escape Return
    e2e_wait_exit
    e2e_expect_status 0
}

shoot own
shoot opengl SDL_RENDER_DRIVER=opengl
for n in 1 2 3; do
    differ=$(compare -metric AE "$E2E_ROOT/own-$n.png" "$E2E_ROOT/opengl-$n.png" null: 2>&1) ||
        e2e_fail "picture $n differs from the OpenGL renderer's in $differ pixels"
done
# Mapped again, the window shows what it showed; and the pictures show the program, not an empty
# screen.
compare -metric AE "$E2E_ROOT/own-2.png" "$E2E_ROOT/own-3.png" null: 2>/dev/null ||
    e2e_fail "the window mapped again was not drawn again"
[ "$(convert "$E2E_ROOT/own-2.png" -format '%k' info:)" -gt 2 ] ||
    e2e_fail "the join window's picture has almost no colours"
e2e_pass
