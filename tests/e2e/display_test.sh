#!/usr/bin/env bash
# "Configure Display" from the main menu: a size chosen with a click is saved; ticking "Force
# correct aspect ratio" in the advanced window rebuilds the list below it, whose buttons work.
. "$(dirname "$0")/lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}

# The display window's frame starts at column 17, row 6; its size list at row 11, in three
# columns of 14 from column 19.
size_cell() {
    local index=$1
    echo $((19 + index % 3 * 14 + 2)) $((11 + index / 3))
}

# Doom with its defaults: Enter on the first button, Space unticks "Full screen", and a click
# on 640x480 (the third size) chooses it.
e2e_run ostrelind-setup -game doom
id=$(e2e_window)
e2e_keys Return space
e2e_screenshot "$shots/display-window.png"
# shellcheck disable=SC2046
e2e_click_cell "$id" $(size_cell 2)
e2e_keys a
e2e_screenshot "$shots/advanced-over-display.png"
# Escape closes the advanced window, then the display window; Escape and Enter quit saving.
e2e_keys Escape Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" window_width 640
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" window_height 480
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" fullscreen 0

# Heretic with an uncorrected custom size: after ticking aspect correction the nine sizes are
# there, and a click on 1280x960 (the seventh) chooses it.
mkdir -p "$E2E_CONFIG"
printf '%s\n' "fullscreen 0" "aspect_ratio_correct 0" "window_width 1000" \
    "window_height 563" >"$E2E_CONFIG/ostrelind-heretic.cfg"
e2e_run ostrelind-setup -game heretic
id=$(e2e_window)
e2e_keys Return a space Escape
# shellcheck disable=SC2046
e2e_click_cell "$id" $(size_cell 6)
e2e_keys Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/ostrelind-heretic.cfg" aspect_ratio_correct 1
e2e_expect_setting "$E2E_CONFIG/ostrelind-heretic.cfg" window_width 1280
e2e_expect_setting "$E2E_CONFIG/ostrelind-heretic.cfg" window_height 960
e2e_pass
