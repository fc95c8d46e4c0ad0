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

response=$(sed -n 's/^arg @//p' "$E2E_RECORD")
[ -n "$response" ] || e2e_fail "the game got no @ argument: $(cat "$E2E_RECORD")"
[ "$(grep -c '^arg ' "$E2E_RECORD")" = 1 ] || e2e_fail "the game got more than one argument"
expected=$'line -iwad\nline "my doom2.wad"\nline -warp\nline 1'
[ "$(grep '^line ' "$E2E_RECORD")" = "$expected" ] ||
    e2e_fail "response file lines: $(grep '^line ' "$E2E_RECORD")"
grep -qx "exists $E2E_CONFIG/default.cfg" "$E2E_RECORD" || e2e_fail "default.cfg not saved first"
grep -qx "exists $E2E_CONFIG/ostrelind-doom.cfg" "$E2E_RECORD" ||
    e2e_fail "ostrelind-doom.cfg not saved first"
[ "$(dirname "$(dirname "$response")")" = "$TMPDIR" ] ||
    e2e_fail "the response file is not in a private directory under TMPDIR: $response"
[ ! -e "$response" ] && [ ! -e "$(dirname "$response")" ] ||
    e2e_fail "the response file or its directory is left behind"
e2e_pass
