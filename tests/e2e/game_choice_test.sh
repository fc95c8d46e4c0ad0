#!/usr/bin/env bash
# The game comes from the program's own name or "-game": the menu of that game opens at once.
. "$(dirname "$0")/lib.sh"
e2e_start_x

# Named for Heretic: Heretic's title from the first frame; its launch button (the seventh
# row) starts Heretic's executable.
e2e_run ostrelind-heretic-setup
id=$(e2e_window)
[ "$(e2e_title "$id")" = "Ostrelind Heretic Setup ver 3.1.0" ] ||
    e2e_fail "title '$(e2e_title "$id")'"
e2e_screenshot "${E2E_SHOTS:-$E2E_ROOT}/menu-heretic.png"
# The blank cells of the top window show palette colour 1, the dark blue (4, 20, 64).
if command -v convert >/dev/null; then
    eval "$(xdotool getwindowgeometry --shell "$id")"
    pixel=$(import -window "$id" -crop "1x1+$((WIDTH / 2))+$((HEIGHT * 10 / 25 + 2))" \
        -depth 8 txt:- | tail -n 1)
    case "$pixel" in
    *"(4,20,64)"*) ;;
    *) e2e_fail "the top window's background is not (4, 20, 64): $pixel" ;;
    esac
fi
if command -v xprop >/dev/null; then
    # Read whole: grep -q stopping early would break xprop's pipe.
    icon=$(xprop -id "$id" _NET_WM_ICON)
    [[ $icon == *"Icon (128 x 128)"* ]] || e2e_fail "no 128 x 128 icon: ${icon:0:200}"
fi
e2e_keys Down Down Down Down Down Down Return
e2e_wait_exit
e2e_expect_status 0
grep -qx "arg @.*/ostrelin.rsp" "$E2E_RECORD" || e2e_fail "Heretic was not started"
[ -f "$E2E_CONFIG/heretic.cfg" ] || e2e_fail "heretic.cfg was not written before the launch"

# "-game strife" wins over the name.
rm -f "$E2E_RECORD"
e2e_run ostrelind-heretic-setup -game strife
id=$(e2e_window)
e2e_wait_title "$id" "Ostrelind Strife Setup ver 3.1.0"
e2e_screenshot "${E2E_SHOTS:-$E2E_ROOT}/menu-strife.png"
e2e_keys Down Down Down Down Down Down Return
e2e_wait_exit
e2e_expect_status 0
[ -f "$E2E_RECORD" ] || e2e_fail "Strife's executable was not started"
[ -f "$E2E_CONFIG/strife.cfg" ] || e2e_fail "strife.cfg was not written"

# A symbolic link names the game as well.
ln -s ostrelind-setup "$E2E_BIN/ostrelind-hexen-setup"
e2e_run ostrelind-hexen-setup
id=$(e2e_window)
e2e_wait_title "$id" "Ostrelind Hexen Setup ver 3.1.0"
e2e_keys Escape Down Return
e2e_wait_exit
e2e_expect_status 0

# Case matters: "-game Hexen" is fatal.
e2e_run ostrelind-setup -nogui -game Hexen
e2e_wait_exit
e2e_expect_status 255
grep -qx "Invalid parameter - 'Hexen'" "$E2E_ROOT/program.err" ||
    e2e_fail "no message for -game Hexen"
e2e_pass
