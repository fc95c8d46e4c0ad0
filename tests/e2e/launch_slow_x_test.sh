#!/usr/bin/env bash
# Launches that close the screen while a wake-up SDL sent its own window is still on the way to
# the X server. SDL sends those over a second connection, which the X server may serve after the
# window's destruction on the first; the preloaded shim holds back that connection's writes so
# it always does. The program must still save, start the game and end normally.
. "$(dirname "$0")/lib.sh"
shim="$E2E_BUILD/tools/libx_slow_server.so"
[ -f "$shim" ] || e2e_fail "the slow-server shim was not built: $shim"
e2e_start_x
e2e_iwads doom2.wad
config_files=("$E2E_CONFIG/default.cfg" "$E2E_CONFIG/ostrelind-doom.cfg")
export OST_STAND_IN_WATCH="${config_files[0]}:${config_files[1]}"

# <keys that launch from the main menu>|<the response file's lines>: Level Warp, Start a Network
# Game, and "Save parameters and launch DOOM" (which passes the IWAD it found in no line).
six_down="Down Down Down Down Down Down"
cases=(
    "F2 F10|-iwad doom2.wad|-skill 3|-warp 1"
    "$six_down Down Return F10|-iwad doom2.wad|-skill 3|-warp 1|-server|-port 2342"
    "$six_down Return"
)
for round in 1 2; do
    for entry in "${cases[@]}"; do
        IFS='|' read -r -a fields <<<"$entry"
        read -r -a keys <<<"${fields[0]}"
        rm -rf "$E2E_CONFIG" "$E2E_RECORD"
        E2E_PRELOAD=$shim e2e_run ostrelind-doom-setup
        id=$(e2e_window)
        e2e_keys "${keys[@]}"
        e2e_wait_exit
        e2e_expect_status 0
        e2e_expect_launch "${config_files[@]}" -- "${fields[@]:1}"
        ! grep -q "X Error" "$E2E_ROOT/program.err" ||
            e2e_fail "an X error was reported (round $round: ${fields[0]})"
    done
done
e2e_pass
