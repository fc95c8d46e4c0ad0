#!/usr/bin/env bash
# "Configure Sound" from the main menu: "Native MIDI" chosen with a click is saved with the MIDI
# device the window filled in; "Music Packs" hands the music-pack directory to xdg-open, and a
# failing xdg-open gives the "Error" box and changes nothing.
. "$(dirname "$0")/lib.sh"
e2e_start_x
shots=${E2E_SHOTS:-$E2E_ROOT}

# A stand-in xdg-open first on PATH: it records each argument on a line of its own and exits with
# the status in the file beside it.
opener="$E2E_ROOT/opener"
opened="$E2E_ROOT/opened.txt"
mkdir -p "$opener"
cat >"$opener/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" >>"$opened"
exit "\$(cat "$opener/status")"
SCRIPT
chmod +x "$opener/xdg-open"
export PATH="$opener:$PATH"

# The window's frame is 44 wide from column 18 and starts at row 3; with Digital sound effects
# and OPL music (the defaults) "Native MIDI" is on row 15, its button at column 20.
e2e_run ostrelind-setup -game doom
id=$(e2e_window)
e2e_keys Down Return
e2e_click_cell "$id" 21 15
e2e_screenshot "$shots/sound-doom-native-midi.png"
# Escape closes the window, then Escape and Enter quit saving.
e2e_keys Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
e2e_expect_setting "$E2E_CONFIG/default.cfg" snd_musicdevice 8
e2e_expect_setting "$E2E_CONFIG/ostrelind-doom.cfg" winmm_midi_device '"Microsoft MIDI Mapper"'

packs="$E2E_CONFIG/music-packs"
# Accepted: xdg-open gets the directory as its one argument and no box opens, so the second
# Escape already asks about quitting.
echo 0 >"$opener/status"
e2e_run ostrelind-setup -game strife
id=$(e2e_window)
e2e_keys Down Return m
[ -f "$opened" ] || e2e_fail "xdg-open was not run"
[ "$(cat "$opened")" = "$(printf '1\n%s' "$packs")" ] || e2e_fail "xdg-open got: $(cat "$opened")"
e2e_keys Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
cp "$E2E_CONFIG/strife.cfg" "$E2E_ROOT/strife-before.cfg"
cp "$E2E_CONFIG/ostrelind-strife.cfg" "$E2E_ROOT/extended-before.cfg"

# Refused: the "Error" box takes one Escape more, and the saved files are as before.
echo 1 >"$opener/status"
rm -f "$opened"
e2e_run ostrelind-setup -game strife
id=$(e2e_window)
e2e_keys Down Return m
e2e_screenshot "$shots/sound-music-packs-error.png"
[ "$(cat "$opened")" = "$(printf '1\n%s' "$packs")" ] || e2e_fail "xdg-open got: $(cat "$opened")"
e2e_keys Escape Escape Escape Return
e2e_wait_exit
e2e_expect_status 0
cmp -s "$E2E_CONFIG/strife.cfg" "$E2E_ROOT/strife-before.cfg" || e2e_fail "strife.cfg changed"
cmp -s "$E2E_CONFIG/ostrelind-strife.cfg" "$E2E_ROOT/extended-before.cfg" ||
    e2e_fail "ostrelind-strife.cfg changed"
e2e_pass
