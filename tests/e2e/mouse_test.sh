#!/usr/bin/env bash
# "Configure Mouse": "Fire/Attack" given the right button with real clicks takes it from
# "Strafe on", which held it; "Test" runs the game and comes back to the window.
. "$(dirname "$0")/lib.sh"
. "$E2E_SCRIPTS/controls_lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}

e2e_run ostrelind-setup -game hexen
id=$(e2e_window)
# "Configure Mouse" is the fourth button of the main menu.
e2e_keys Down Down Down Return
e2e_screenshot "$shots/mouse-window.png"
e2e_expect_test_run

# The window's frame starts at column 21, row 3; the "Fire/Attack" field is at column 47, row 15.
e2e_click_cell "$id" 48 15
e2e_screenshot "$shots/mouse-prompt.png"
xdotool click 3
sleep 0.3
e2e_screenshot "$shots/mouse-fire-right.png"

# "More controls..." is two rows below.
e2e_keys Down Down Return
e2e_screenshot "$shots/extra-mouse-hexen.png"
e2e_keys Escape

# Escape closes the window; Escape and Enter quit saving.
e2e_keys Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/hexen.cfg" mouseb_fire 1
e2e_expect_setting "$E2E_CONFIG/hexen.cfg" mouseb_strafe -1
e2e_pass
