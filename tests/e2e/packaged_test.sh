#!/usr/bin/env bash
# The Debian package's program, started from its menu entry's name through PATH, finds the game
# beside it in /usr/games, and its window's class is the entry's StartupWMClass (also for a copy
# of the program under another name), so a dock ties the window to the entry.
. "$(dirname "$0")/lib.sh"
for tool in cpack dpkg-deb xprop; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

cpack --config "$E2E_BUILD/CPackConfig.cmake" -G DEB -B "$E2E_ROOT/package" \
    >"$E2E_ROOT/cpack.log" 2>&1 || e2e_fail "cpack failed: $(cat "$E2E_ROOT/cpack.log")"
root=$E2E_ROOT/root
dpkg-deb -x "$E2E_ROOT"/package/ostrelind-setup_*.deb "$root"
games=$root/usr/games
cp "$E2E_STAND_IN" "$games/ostrelind-doom"
entry=$root/usr/share/applications/org.ostrelind_doom.setup.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$class" ] || e2e_fail "the menu entry names no StartupWMClass"
[ "$(sed -nE 's/^Exec=(ostrelind-doom-setup)$/\1/p' "$entry")" = ostrelind-doom-setup ] ||
    e2e_fail "the menu entry has no Doom action starting ostrelind-doom-setup"

# expect_class <window>: WM_CLASS holds the entry's class as both instance and class name.
expect_class() {
    local got
    got=$(xprop -id "$1" WM_CLASS | sed -E 's/^WM_CLASS\(STRING\) = //')
    [ "$got" = "\"$class\", \"$class\"" ] || e2e_fail "WM_CLASS is $got, not \"$class\""
}

e2e_start_x
export OST_STAND_IN_STATUS=0
E2E_BY_PATH=1 PATH="$games:$PATH" e2e_run ostrelind-doom-setup
id=$(e2e_window)
expect_class "$id"
# "Save parameters and launch DOOM".
e2e_keys Down Down Down Down Down Down Return
e2e_wait_exit
e2e_expect_status 0
grep -q '^arg @' "$E2E_RECORD" || e2e_fail "the game in /usr/games was not started"

cp "$games/ostrelind-setup" "$E2E_BIN/doom-tool"
e2e_run doom-tool -game doom
id=$(e2e_window)
expect_class "$id"
kill -TERM "$E2E_PID"
e2e_wait_exit
e2e_pass
