#!/usr/bin/env bash
# With data for Doom and Strife and a name naming no game, "Select game" asks.
. "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_iwads doom2.wad STRIFE1.WAD

# Escape before a pick ends the program with 0 and writes nothing.
e2e_run ostrelind-setup
id=$(e2e_window)
[ "$(e2e_title "$id")" = "Ostrelind Doom Setup ver 3.1.0" ] ||
    e2e_fail "title '$(e2e_title "$id")' while asking"
e2e_screenshot "${E2E_SHOTS:-$E2E_ROOT}/select-game.png"
e2e_keys Escape
e2e_wait_exit
e2e_expect_status 0
e2e_expect_no_files

# The second button is Strife: the title follows the pick, and quitting with saving writes
# Strife's files.
e2e_run ostrelind-setup
id=$(e2e_window)
e2e_keys Down Return
e2e_wait_title "$id" "Ostrelind Strife Setup ver 3.1.0"
e2e_keys Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/strife.cfg" screensize 10
[ -f "$E2E_CONFIG/ostrelind-strife.cfg" ] || e2e_fail "ostrelind-strife.cfg was not written"
[ ! -e "$E2E_CONFIG/default.cfg" ] || e2e_fail "Doom's file was written"

# The first button is Doom, picked with a click.
e2e_run ostrelind-setup
id=$(e2e_window)
e2e_click_cell "$id" 29 12
e2e_wait_title "$id" "Ostrelind Doom Setup ver 3.1.0"
e2e_keys Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/default.cfg" screenblocks 9
e2e_pass
