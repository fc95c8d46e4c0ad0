# Shared by the keyboard and mouse runs: the "Test" action of a controls window.

# Presses T in the open window and checks that the stand-in game was started with the three
# lines of a test run, and that the program is still there afterwards.
e2e_expect_test_run() {
    rm -f "$E2E_RECORD"
    e2e_keys t
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while ! grep -q '^line -extraconfig' "$E2E_RECORD" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the Test action started no game"
        sleep 0.1
    done
    local response directory
    response=$(sed -n 's/^arg @//p' "$E2E_RECORD")
    directory=$(dirname "$response")
    local expected
    expected=$(printf '%s\n' "line -testcontrols" "line -config \"$directory/tmp.cfg\"" \
        "line -extraconfig \"$directory/extratmp.cfg\"")
    [ "$(grep '^line ' "$E2E_RECORD")" = "$expected" ] ||
        e2e_fail "test run lines: $(grep '^line ' "$E2E_RECORD")"
    sleep 0.3
    kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended with the test run"
    [ ! -e "$directory" ] || e2e_fail "the test run's directory is left behind"
}
