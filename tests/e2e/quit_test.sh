#!/usr/bin/env bash
# Escape on the main menu asks whether to save; so does the window's close request.
. "$(dirname "$0")/lib.sh"
e2e_start_x

# "  No   " writes nothing.
e2e_run ostrelind-setup -game doom
id=$(e2e_window)
e2e_keys Escape
e2e_screenshot "${E2E_SHOTS:-$E2E_ROOT}/quit-confirmation.png"
e2e_keys Down Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_no_files

# Escape in the question only closes it; Escape again and Enter saves both files.
e2e_run ostrelind-setup -game doom
id=$(e2e_window)
e2e_keys Escape Escape
kill -0 "$E2E_PID" || e2e_fail "the program ended on Escape in the question"
e2e_keys Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/default.cfg" key_up 72
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" window_width 800

# The close request asks in the same way.
if command -v python3 >/dev/null; then
    rm -f "$E2E_CONFIG"/*.cfg
    e2e_run ostrelind-setup -game hexen
    id=$(e2e_window)
    e2e_close_request "$id"
    kill -0 "$E2E_PID" || e2e_fail "the close request ended the program without asking"
    e2e_keys Return
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_setting "$E2E_CONFIG/hexen.cfg" messageson 1
else
    echo "skipped the close request: no python3"
fi
e2e_pass
