#!/usr/bin/env bash
# The screen opens on an X server that refuses connections for a while after the program started,
# as one does while it resets (when its last client has left) or before it is up. The preloaded
# shim refuses them for the program's first 600 ms; SDL alone gives up its X11 driver at the first
# refusal. A server that never answers ends the program in a few seconds with the usual message.
. "$(dirname "$0")/lib.sh"
shim="$E2E_BUILD/tools/libx_slow_server.so"
[ -f "$shim" ] || e2e_fail "the slow-server shim was not built: $shim"
e2e_start_x

OST_X_REFUSE_MS=600 E2E_PRELOAD=$shim e2e_run ostrelind-setup -game doom
id=$(e2e_window)
e2e_keys Escape Down Return
e2e_wait_exit
e2e_expect_status 0

started=$SECONDS
OST_X_REFUSE_MS=3600000 E2E_PRELOAD=$shim e2e_run ostrelind-setup -game doom
e2e_wait_exit
[ "$E2E_STATUS" != 0 ] || e2e_fail "the program ended with 0 without a screen"
grep -qx "Failed to initialize GUI" "$E2E_ROOT/program.err" || e2e_fail "no message on the screen"
[ $((SECONDS - started)) -le 10 ] || e2e_fail "giving up took $((SECONDS - started)) s"
e2e_pass
