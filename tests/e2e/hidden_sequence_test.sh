#!/usr/bin/env bash
# The hidden key sequence on the main menu shows a smiley and sets a fixed list of settings;
# after saving each game's files hold those of them that the game has.
. "$(dirname "$0")/lib.sh"
e2e_start_x

# setting|file (v: vanilla, e: extended)|value as written|games (d h x s) that have it
checks='
snd_dmxoption|e|"-opl3 -reverse"|dhxs
key_up|v|17|dhxs
key_down|v|31|dhxs
key_strafeleft|v|30|dhxs
key_straferight|v|32|dhxs
key_jump|v|53|xs
key_lookup|v|73|hx
key_lookUp|v|73|s
key_lookdown|v|81|hx
key_lookDown|v|81|s
key_lookcenter|v|71|hx
key_flyup|v|82|hx
key_flydown|v|83|hx
key_flycenter|v|79|hx
key_prevweapon|e|51|dhxs
key_nextweapon|e|52|dhxs
key_invleft|v|26|hx
key_invLeft|v|26|s
key_invright|v|27|hx
key_invRight|v|27|s
key_message_refresh|e|40|dhxs
key_mission|v|23|s
key_invPop|v|24|s
key_invKey|v|25|s
key_multi_msgplayer1|e|34|dhx
key_multi_msgplayer2|e|35|dhx
key_multi_msgplayer3|e|36|dhx
key_multi_msgplayer4|e|37|dhx
key_multi_msgplayer5|e|47|x
key_multi_msgplayer6|e|48|x
key_multi_msgplayer7|e|49|x
key_multi_msgplayer8|e|50|x
mouseb_prevweapon|e|4|dhxs
mouseb_nextweapon|e|3|dhxs
snd_musicdevice|v|3|dhxs
joyb_speed|v|29|dhxs
vanilla_savegame_limit|e|0|dhxs
vanilla_keyboard_mapping|e|0|dhxs
vanilla_demo_limit|e|0|dhxs
graphical_startup|e|0|hxs
show_endoom|e|0|dhs
dclick_use|e|0|dhxs
novert|e|1|dhxs
png_screenshots|e|1|dhxs
'

for game in doom heretic hexen strife; do
    rm -f "$E2E_CONFIG"/*.cfg
    e2e_run ostrelind-setup -game "$game"
    id=$(e2e_window)
    e2e_keys Up Up Down Down Left Right Left Right b a Return
    [ "$game" = doom ] && e2e_screenshot "${E2E_SHOTS:-$E2E_ROOT}/smiley.png"
    # Escape closes the smiley box, then Escape and Enter quit with saving.
    e2e_keys Escape Escape Return
    e2e_wait_exit
    e2e_expect_status 0
    vanilla=$E2E_CONFIG/$([ "$game" = doom ] && echo default || echo "$game").cfg
    extended=$E2E_CONFIG/ostrelind-$game.cfg
    letter=${game:0:1}
    [ "$game" = hexen ] && letter=x
    while IFS='|' read -r name file value games; do
        [ -n "$name" ] || continue
        path=$vanilla
        [ "$file" = e ] && path=$extended
        if [[ $games == *$letter* ]]; then
            e2e_expect_setting "$path" "$name" "$value"
        elif [ -n "$(e2e_setting "$path" "$name")" ]; then
            e2e_fail "$game writes $name, which it does not have"
        fi
    done <<<"$checks"
done
e2e_pass
