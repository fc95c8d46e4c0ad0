#!/usr/bin/env bash
# "Save parameters and launch DOOM" hands the game the program's arguments in a response file.
. "$(dirname "$0")/lib.sh"
e2e_start_x

export OST_STAND_IN_STATUS=3
export OST_STAND_IN_WATCH="$E2E_CONFIG/default.cfg:$E2E_CONFIG/ostrelind-doom.cfg"
e2e_run ostrelind-doom-setup -iwad "my doom2.wad" -warp 1
id=$(e2e_window)
e2e_keys Down Down Down Down Down Down Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "$E2E_CONFIG/default.cfg" "$E2E_CONFIG/ostrelind-doom.cfg" -- \
    -iwad '"my doom2.wad"' -warp 1
e2e_pass
