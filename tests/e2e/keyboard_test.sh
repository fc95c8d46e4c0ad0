#!/usr/bin/env bash
# "Configure Keyboard": a key given to "Fire/Attack" and then to "Use" ends up on "Use" alone,
# saved as its scan code; "Test" runs the game and comes back to the window.
. "$(dirname "$0")/lib.sh"
. "$E2E_SCRIPTS/controls_lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}

e2e_run ostrelind-setup -game doom
id=$(e2e_window)
# "Configure Keyboard" is the third button of the main menu.
e2e_keys Down Down Return
e2e_screenshot "$shots/keyboard-window.png"
e2e_expect_test_run
e2e_screenshot "$shots/keyboard-after-test.png"

# Fire/Attack is four rows below Move Forward; Enter opens the prompt, F is the new key. Right
# goes on to Use, which is given F as well.
e2e_keys Down Down Down Down Return
e2e_screenshot "$shots/key-prompt.png"
e2e_keys f Right Return f
e2e_screenshot "$shots/keyboard-use-took-f.png"

# The two lists behind the buttons, looked at and closed again.
e2e_keys Down Left Return
e2e_screenshot "$shots/extra-keys-doom.png"
e2e_keys Escape Right Return
e2e_screenshot "$shots/other-keys.png"
e2e_keys Escape

# Escape closes the window; Escape and Enter quit saving.
e2e_keys Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
# F is scan code 33; the file writes no key as 0.
e2e_expect_setting "$E2E_CONFIG/default.cfg" key_use 33
e2e_expect_setting "$E2E_CONFIG/default.cfg" key_fire 0

# Heretic's longer lists scroll; a key given far down the extra list is saved too.
e2e_run ostrelind-setup -game heretic
id=$(e2e_window)
e2e_keys Down Down Return Down Down Down Down Down Return
e2e_screenshot "$shots/extra-keys-heretic.png"
e2e_keys Next Next Next Next
e2e_screenshot "$shots/extra-keys-heretic-end.png"
# The last entry, "Next weapon", gets X.
e2e_keys Return x
e2e_keys Escape Right Return Next Next Next Next Next Next
e2e_screenshot "$shots/other-keys-heretic-end.png"
e2e_keys Escape Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/ostrelind-heretic.cfg" key_nextweapon 45
e2e_pass
