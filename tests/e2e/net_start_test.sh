#!/usr/bin/env bash
# "Start a Network Game" and the main menu's F2=Warp for Doom II: options chosen with keys and
# clicks reach the stand-in game in the response file, after the program's own arguments' place.
. "$(dirname "$0")/lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}
e2e_iwads doom2.wad
export OST_STAND_IN_STATUS=5
config_files=("$E2E_CONFIG/default.cfg" "$E2E_CONFIG/ostrelind-doom.cfg")
export OST_STAND_IN_WATCH="${config_files[0]}:${config_files[1]}"

# The eighth button opens the server window with the skill list focused (one IWAD is a label):
# Enter, Down, Enter picks "Ultra-Violence."; "Fast monsters" lies on row 13 from column 24.
e2e_run ostrelind-doom-setup -nomusic
id=$(e2e_window)
e2e_keys Down Down Down Down Down Down Down Return
e2e_screenshot "$shots/start-network-game.png"
e2e_keys Return Down Return
e2e_click_cell "$id" 28 13
e2e_screenshot "$shots/start-network-game-chosen.png"
e2e_keys F10
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "${config_files[@]}" -- '-iwad doom2.wad' '-skill 4' -fast '-warp 1' -server \
    '-port 2342' -nomusic

# F2 opens "Level Warp"; Down reaches the warp button, whose "Select level" focuses MAP01:
# Right, Down and Enter pick MAP12.
rm -rf "$E2E_CONFIG" "$E2E_RECORD"
e2e_run ostrelind-doom-setup -nomusic
id=$(e2e_window)
e2e_keys F2
e2e_screenshot "$shots/level-warp.png"
e2e_keys Down Return
e2e_screenshot "$shots/select-level.png"
e2e_keys Right Down Return
e2e_screenshot "$shots/level-warp-picked.png"
e2e_keys F10
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "${config_files[@]}" -- '-iwad doom2.wad' '-skill 3' '-warp 12' -nomusic
e2e_pass
