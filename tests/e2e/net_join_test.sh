#!/usr/bin/env bash
# "Join a Network Game" inside a network namespace of the test's own: a server found on the local
# network and one found through the master server (by its host name) are picked with a click, and
# F10 hands the game "-connect" with the address and the IWAD the server's game needs. Keys typed
# while a search runs are handled, and the program idles at no CPU once the search has ended.
E2E_NET_NAMESPACE=1
. "$(dirname "$0")/lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}
e2e_iwads doom.wad doom2.wad
config_files=("$E2E_CONFIG/default.cfg" "$E2E_CONFIG/ostrelind-doom.cfg")
export OST_STAND_IN_WATCH="${config_files[0]}:${config_files[1]}"

# Doom II servers (mode 2, mission 1) with players, so a pick selects doom2.wad.
doom2=(--mode 2 --mission 1 --players 2 --max-players 4)
lan_log="$E2E_ROOT/lan.log"
e2e_server lan game --listen 2342 "${doom2[@]}" --description "LAN party" --log "$lan_log"
lan_port=$E2E_SERVER_PORT
lan_pid=$E2E_SERVER_PID

# The join window's frame starts at row 6: its find buttons lie on rows 12 (Internet) and 13
# (local network) from column 15. The list's first address button is at column 12, row 7.
join_window() {
    e2e_run ostrelind-doom-setup
    id=$(e2e_window)
    e2e_keys Down Down Down Down Down Down Down Down Return
}

# The local search goes on for about 6 s, as the broadcast itself never answers: the server
# it lists is picked with a click while it runs.
join_window
e2e_screenshot "$shots/join-window.png"
e2e_click_cell "$id" 16 13
e2e_wait_lines "$lan_log" 1
e2e_screenshot "$shots/lan-server-list.png"
e2e_click_cell "$id" 14 7
e2e_keys F10
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "${config_files[@]}" -- "-connect 127.0.0.1:$lan_port" '-iwad doom2.wad'

# Keys typed during the search are handled: Escape closes the list, and in a second search
# Enter picks the listed server, whose address button has the focus.
rm -rf "$E2E_CONFIG" "$E2E_RECORD"
join_window
e2e_click_cell "$id" 16 13
e2e_keys Escape
e2e_click_cell "$id" 16 13
e2e_wait_lines "$lan_log" 3
e2e_keys Return F10
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "${config_files[@]}" -- "-connect 127.0.0.1:$lan_port" '-iwad doom2.wad'

# The master search ends once both servers have answered; then the program waits for input
# alone. The master takes port 2342, where the LAN server listened.
kill "$lan_pid"
wait "$lan_pid" 2>/dev/null || true
far_log="$E2E_ROOT/far.log"
e2e_server far game "${doom2[@]}" --description "Far away" --log "$far_log"
far_port=$E2E_SERVER_PORT
e2e_server other game --players 1 --max-players 8 --description "Coop night"
other_port=$E2E_SERVER_PORT
quiet_log="$E2E_ROOT/quiet.log"
e2e_server quiet game --description "Quiet one" --log "$quiet_log"
e2e_server master master --bind 127.0.0.1:2342 --entry "127.0.0.1:$far_port" \
    --entry "127.0.0.1:$other_port" --entry "127.0.0.1:$E2E_SERVER_PORT"
rm -rf "$E2E_CONFIG" "$E2E_RECORD"
join_window
e2e_click_cell "$id" 16 12
e2e_wait_lines "$far_log" 1
e2e_wait_lines "$quiet_log" 1
e2e_screenshot "$shots/internet-server-list.png"
before=$(e2e_cpu_ticks)
sleep 2
idle=$(($(e2e_cpu_ticks) - before))
echo "CPU after the search: $idle ticks in 2 s" >&2
[ "$idle" -le 1 ] || e2e_fail "the program used $idle ticks of CPU in 2 s after the search"
e2e_click_cell "$id" 14 7
e2e_keys F10
e2e_wait_exit
e2e_expect_status 0
e2e_expect_launch "${config_files[@]}" -- "-connect 127.0.0.1:$far_port" '-iwad doom2.wad'
e2e_pass
