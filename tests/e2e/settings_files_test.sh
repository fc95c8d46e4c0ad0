#!/usr/bin/env bash
# The player's settings files as a player who cannot write them has them: a read-only file
# survives quitting with saving, the failure shows in an "Error" box and the player can still
# quit without saving; a file that is no file at all (a link to /dev/zero) does not hold up the
# main menu; a video driver that cannot open does not lock the player out.
. "$(dirname "$0")/lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}

# Root ignores permission bits: the program runs as "nobody", on files that user owns.
nobody=()
if [ "$(id -u)" = 0 ]; then
    nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$E2E_ROOT" "$E2E_BIN"
    mkdir -p "$E2E_CONFIG"
    chown -R 65534:65534 "$E2E_DATA" "$E2E_ROOT/home" "$E2E_ROOT/tmp" "$E2E_WORK"
fi

run_as_player() {
    "${nobody[@]}" "$E2E_BIN/ostrelind-setup" "$@" >"$E2E_ROOT/program.out" \
        2>"$E2E_ROOT/program.err" &
    E2E_PID=$!
}

as_player() {
    "${nobody[@]}" "$@"
}

# Waits until the program's standard error holds the line; fails after the timeout.
wait_for_error_line() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until grep -qxF "$1" "$E2E_ROOT/program.err"; do
        [ $SECONDS -lt $deadline ] || e2e_fail "standard error does not say '$1'"
        sleep 0.1
    done
}

# A read-only default.cfg holding screenblocks 4.
as_player mkdir -p "$E2E_CONFIG"
as_player sh -c "printf 'screenblocks                  4\n' >'$E2E_CONFIG/default.cfg'"
as_player chmod 0444 "$E2E_CONFIG/default.cfg"
cp "$E2E_CONFIG/default.cfg" "$E2E_ROOT/default.cfg.before"

run_as_player -game doom
id=$(e2e_window)
# Escape asks; Enter on "  Yes  " tries to save.
e2e_keys Escape Return
wait_for_error_line "Failed to save settings to $E2E_CONFIG/default.cfg: Permission denied"
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended although a file was not saved"
e2e_screenshot "$shots/save-error.png"
cmp -s "$E2E_ROOT/default.cfg.before" "$E2E_CONFIG/default.cfg" ||
    e2e_fail "the read-only default.cfg changed"
# Escape closes the box; the question is still there, and "  No   " quits without saving.
e2e_keys Escape Down Return
e2e_wait_exit
e2e_expect_status 0
cmp -s "$E2E_ROOT/default.cfg.before" "$E2E_CONFIG/default.cfg" ||
    e2e_fail "the read-only default.cfg changed"
[ "$(stat -c %a "$E2E_CONFIG/default.cfg")" = 444 ] || e2e_fail "default.cfg lost its mode"

# default.cfg a link to /dev/zero: the main menu shows as it does with no file at all, and the
# link is still there after quitting.
# Seconds from the start to the main menu's title, in $menu_seconds.
time_to_menu() {
    local start=$SECONDS
    run_as_player -game doom
    id=$(e2e_window)
    e2e_wait_title "$id" "Ostrelind Doom Setup ver 3.1.0"
    menu_seconds=$((SECONDS - start))
}
as_player rm -f "$E2E_CONFIG/default.cfg"
time_to_menu
without=$menu_seconds
e2e_keys Escape Down Return
e2e_wait_exit
as_player ln -s /dev/zero "$E2E_CONFIG/default.cfg"
time_to_menu
with=$menu_seconds
echo "main menu after ${without}s with no file, ${with}s with a link to /dev/zero"
# A read of /dev/zero never ends, so e2e_window fails above; the margin only absorbs the load
# of a shared machine.
[ "$with" -le $((without + 10)) ] || e2e_fail "the link to /dev/zero held up the main menu"
wait_for_error_line "Failed to read settings from $E2E_CONFIG/default.cfg: Not a regular file"
e2e_keys Escape Return
wait_for_error_line "Failed to save settings to $E2E_CONFIG/default.cfg: Not a regular file"
sleep 0.5
kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended although a file was not saved"
e2e_keys Escape Down Return
e2e_wait_exit
e2e_expect_status 0
[ "$(readlink "$E2E_CONFIG/default.cfg")" = /dev/zero ] || e2e_fail "the link was replaced"

# A video driver that cannot open is named, and SDL's own choice opens the screen.
as_player rm -f "$E2E_CONFIG/default.cfg"
as_player sh -c "printf 'video_driver \"bogus\"\n' >'$E2E_CONFIG/ostrelind-doom.cfg'"
run_as_player -game doom
id=$(e2e_window)
wait_for_error_line 'Warning: the screen cannot be opened with video driver "bogus"; using SDL'"'"'s own choice'
e2e_keys Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" video_driver '"bogus"'
e2e_pass
