# Shared helpers for the whole-program runs: a private Xvfb display, a temporary tree holding the
# program, stand-in games, configuration and IWAD directories, and xdotool input.
# Source it from a test given the build directory as $1; every helper fails the test loudly.
set -Eeuo pipefail

E2E_BUILD=$(cd "${1:?build directory}" && pwd)
E2E_SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_PROGRAM="$E2E_BUILD/ostrelind-setup"
E2E_STAND_IN="$E2E_BUILD/tools/stand_in_game"
E2E_STAND_IN_SERVER="$E2E_BUILD/tools/stand_in_server"
E2E_TIMEOUT=${E2E_TIMEOUT:-60}

# A test that sets E2E_NET_NAMESPACE=1 before sourcing runs whole (X server, program, stand-in
# servers) in network and mount namespaces of its own: loopback up, a route that delivers
# 255.255.255.255 to loopback listeners, and a private /etc/hosts naming the master server
# 127.0.0.1. Nothing it sends leaves them; without them the test skips.
if [ -n "${E2E_NET_NAMESPACE:-}" ] && [ -z "${E2E_IN_NAMESPACE:-}" ]; then
    userns=()
    [ "$(id -u)" = 0 ] || userns=(--map-root-user)
    if ! unshare "${userns[@]}" --net --mount true 2>/dev/null; then
        echo "SKIP: no private network namespace can be made here" >&2
        exit 77
    fi
    E2E_IN_NAMESPACE=1 exec unshare "${userns[@]}" --net --mount --propagation private \
        bash "$0" "$@"
fi
if [ -n "${E2E_IN_NAMESPACE:-}" ]; then
    export E2E_IN_NAMESPACE
    PATH=$PATH:/usr/sbin:/sbin
    ip link set lo up
    ip route add 255.255.255.255/32 dev lo src 127.0.0.1
    E2E_MASTER_NAME=$(sed -n 's/.*OST_MASTER_SERVER\[\] = "\([^"]*\)".*/\1/p' \
        "$E2E_SCRIPTS/../../common/build_config.h")
    [ -n "$E2E_MASTER_NAME" ] || { echo "FAIL: no master server name" >&2; exit 1; }
    e2e_hosts=$(mktemp "${TMPDIR:-/tmp}/ost-hosts-XXXXXX")
    printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$E2E_MASTER_NAME" >"$e2e_hosts"
    mount --bind "$e2e_hosts" /etc/hosts
    rm -f "$e2e_hosts"
    # The X server's sockets live in a directory of the namespace's own, and it takes no lock
    # file: X servers of other runs on this machine can neither take its display nor remove it.
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
    E2E_X_OPTIONS=(-nolock)
fi

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed" >&2
        exit 77
    fi
done

E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/ost-e2e-XXXXXX")
# The program's directory (with the stand-in games), its preference directory and HOME.
E2E_BIN="$E2E_ROOT/bin"
E2E_DATA="$E2E_ROOT/data"
E2E_CONFIG="$E2E_DATA/ostrelind-doom"
E2E_WADS="$E2E_ROOT/wads"
E2E_WORK="$E2E_ROOT/work"
E2E_RECORD="$E2E_ROOT/game-record.txt"
mkdir -p "$E2E_BIN" "$E2E_DATA" "$E2E_WADS" "$E2E_WORK" "$E2E_ROOT/home" "$E2E_ROOT/tmp"
cp "$E2E_PROGRAM" "$E2E_BIN/ostrelind-setup"
for game in doom heretic hexen strife; do
    cp "$E2E_STAND_IN" "$E2E_BIN/ostrelind-$game"
done

export XDG_DATA_HOME="$E2E_DATA"
export XDG_DATA_DIRS="$E2E_ROOT/no-system-data"
export HOME="$E2E_ROOT/home"
export TMPDIR="$E2E_ROOT/tmp"
export OST_STAND_IN_RECORD="$E2E_RECORD"
unset TEMP DOOMWADDIR DOOMWADPATH SDL_VIDEODRIVER SDL_AUDIODRIVER TEXTSCREEN_FONT || true
# On a real X display SDL loads Mesa, whose allocations LeakSanitizer reports once the driver is
# unloaded at exit, where no suppression can name them. Sanitizer builds still catch memory
# errors here; leaks are checked by the unit tests, which run the same code on the dummy driver.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$E2E_WORK"

E2E_XVFB_PID=""
[ -n "${E2E_X_OPTIONS+set}" ] || E2E_X_OPTIONS=()
E2E_PID=""
E2E_STATUS=""
E2E_FAILED=0

e2e_cleanup() {
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -TERM "$E2E_PID" 2>/dev/null || true
        wait "$E2E_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ]; then
        kill -TERM "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    if [ "$E2E_FAILED" = 0 ] || [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_ROOT"
    else
        echo "kept $E2E_ROOT" >&2
    fi
}
trap e2e_cleanup EXIT
trap 'e2e_fail "line $LINENO: $BASH_COMMAND failed"' ERR

e2e_fail() {
    E2E_FAILED=1
    echo "FAIL: $*" >&2
    if [ -f "$E2E_ROOT/program.err" ]; then
        echo "--- program's standard error:" >&2
        cat "$E2E_ROOT/program.err" >&2
    fi
    exit 1
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
e2e_start_x() {
    local fifo="$E2E_ROOT/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "${E2E_X_OPTIONS[@]}" 3>"$fifo" \
        2>"$E2E_ROOT/xvfb.log" &
    E2E_XVFB_PID=$!
    local number
    if ! read -r -t 10 number <"$fifo"; then
        e2e_fail "Xvfb did not start: $(cat "$E2E_ROOT/xvfb.log")"
    fi
    export DISPLAY=":$number"
}

# e2e_run <program name in the bin directory> [arguments...]: starts the program in the
# background, its output in program.out / program.err.
# With E2E_BY_PATH set the name is started alone, found through PATH, as a menu entry starts it.
e2e_run() {
    local name=$1 command=$E2E_BIN/$1
    shift
    if [ -n "${E2E_BY_PATH:-}" ]; then
        command=$name
    elif [ "$name" != ostrelind-setup ] && [ ! -e "$E2E_BIN/$name" ]; then
        cp "$E2E_BIN/ostrelind-setup" "$E2E_BIN/$name"
    fi
    # E2E_PRELOAD names a library preloaded into the program alone.
    local launcher=()
    [ -z "${E2E_PRELOAD:-}" ] || launcher=(env "LD_PRELOAD=$E2E_PRELOAD")
    "${launcher[@]}" "$command" "$@" >"$E2E_ROOT/program.out" \
        2>"$E2E_ROOT/program.err" &
    E2E_PID=$!
}

# Waits for the program's window and focuses it; prints its window id. Only a window with a
# title counts: SDL may destroy the first window it made (to make one for OpenGL), and start-up
# names the window once it has its icon.
e2e_window() {
    local ids id="" candidate deadline=$((SECONDS + E2E_TIMEOUT))
    # One search at a time, again and again: a search that meets a window being destroyed (the
    # program run before this one closing its own) ends with an X error instead of waiting on.
    while :; do
        ids=$(timeout 10 xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null) || true
        for candidate in $ids; do
            if [ -n "$(xdotool getwindowname "$candidate" 2>/dev/null)" ]; then
                id=$candidate
                break
            fi
        done
        [ -n "$id" ] && break
        kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "the program ended before its window appeared"
        [ $SECONDS -lt $deadline ] || e2e_fail "no window with a title appeared"
        sleep 0.05
    done
    xdotool windowfocus --sync "$id"
    echo "$id"
}

# The title of the program's window.
e2e_title() {
    xdotool getwindowname "$1"
}

# Waits until the window's title is the given text.
e2e_wait_title() {
    local id=$1 want=$2 deadline=$((SECONDS + E2E_TIMEOUT))
    while [ "$(e2e_title "$id")" != "$want" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "title is '$(e2e_title "$id")', not '$want'"
        sleep 0.1
    done
}

# e2e_keys <key>...: real key presses through X, with a pause so the program sees each burst.
e2e_keys() {
    local key
    for key in "$@"; do
        xdotool key --clearmodifiers "$key"
        sleep 0.15
    done
}

# Clicks a text cell of the 80 x 25 screen in the window (column, row).
e2e_click_cell() {
    local id=$1 column=$2 row=$3 width height
    eval "$(xdotool getwindowgeometry --shell "$id")"
    width=$WIDTH
    height=$HEIGHT
    xdotool mousemove --window "$id" $((column * width / 80 + width / 160)) \
        $((row * height / 25 + height / 50))
    sleep 0.15
    xdotool click 1
    sleep 0.15
}

# Waits for the program to end and stores its exit status in E2E_STATUS; a program still running
# after the timeout is ended with SIGTERM and fails the test.
e2e_wait_exit() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$E2E_PID" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            kill -TERM "$E2E_PID" 2>/dev/null || true
            wait "$E2E_PID" 2>/dev/null || true
            E2E_PID=""
            e2e_fail "the program did not end"
        fi
        sleep 0.1
    done
    E2E_STATUS=0
    wait "$E2E_PID" || E2E_STATUS=$?
    E2E_PID=""
}

e2e_expect_status() {
    [ "$E2E_STATUS" = "$1" ] || e2e_fail "exit status $E2E_STATUS, expected $1"
}

# e2e_screenshot <file>: the whole X screen as PNG (needs imagemagick; skipped without it).
e2e_screenshot() {
    if command -v import >/dev/null; then
        import -window root "$1"
    fi
}

# Puts empty files with the IWAD names given into the search directory the program is told of.
e2e_iwads() {
    local name
    for name in "$@"; do
        : >"$E2E_WADS/$name"
    done
    export DOOMWADDIR="$E2E_WADS"
}

# e2e_setting <file> <name>: the value written for the setting, or nothing.
e2e_setting() {
    awk -v name="$2" '$1 == name { sub(/^[^ ]+ +/, ""); print; exit }' "$1"
}

e2e_expect_setting() {
    local file=$1 name=$2 want=$3 got
    [ -f "$file" ] || e2e_fail "$file was not written"
    got=$(e2e_setting "$file" "$name")
    [ "$got" = "$want" ] || e2e_fail "$name in $(basename "$file") is '$got', expected '$want'"
}

e2e_expect_no_files() {
    local found
    found=$(find "$E2E_CONFIG" -name '*.cfg' 2>/dev/null | head -n 1) || true
    [ -z "$found" ] || e2e_fail "$found was written"
}

e2e_pass() {
    echo "PASS: $(basename "$0")"
}

# Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
# Returns 1 when no python3 is there to send it.
e2e_close_request() {
    command -v python3 >/dev/null || return 1
    python3 "$E2E_SCRIPTS/close_request.py" "$1"
    sleep 0.2
}

# e2e_expect_launch <config file>... -- <line>...: the stand-in game got one "@" argument, the
# response file held exactly these lines, the configuration files were on disk when it started,
# and the response file and its private directory under TMPDIR are gone again.
e2e_expect_launch() {
    local files=() lines=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        files+=("$1")
        shift
    done
    shift
    lines=("$@")
    local response got expected="" file line
    response=$(sed -n 's/^arg @//p' "$E2E_RECORD")
    [ -n "$response" ] || e2e_fail "the game got no @ argument: $(cat "$E2E_RECORD")"
    [ "$(grep -c '^arg ' "$E2E_RECORD")" = 1 ] || e2e_fail "the game got more than one argument"
    for line in "${lines[@]}"; do
        expected+="line $line"$'\n'
    done
    got=$(grep '^line ' "$E2E_RECORD") || true
    [ "$got" = "${expected%$'\n'}" ] || e2e_fail "response file lines: $got"
    for file in "${files[@]}"; do
        grep -qx "exists $file" "$E2E_RECORD" || e2e_fail "$(basename "$file") not saved first"
    done
    [ "$(dirname "$(dirname "$response")")" = "$TMPDIR" ] ||
        e2e_fail "the response file is not in a private directory under TMPDIR: $response"
    [ ! -e "$response" ] && [ ! -e "$(dirname "$response")" ] ||
        e2e_fail "the response file or its directory is left behind"
}

# e2e_server <name> game|master [options...]: a stand-in server in the background; waits until
# it listens and sets E2E_SERVER_PORT to its (first) port and E2E_SERVER_PID. It ends with the test (call it
# directly, not in $(...): the server ends with the shell that started it).
e2e_server() {
    local name=$1 out="$E2E_ROOT/server-$1.out" deadline=$((SECONDS + E2E_TIMEOUT))
    shift
    "$E2E_STAND_IN_SERVER" "$@" >"$out" 2>"$E2E_ROOT/server-$name.err" &
    E2E_SERVER_PID=$!
    while ! grep -q '^ready' "$out" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "stand-in server $name did not start"
        sleep 0.05
    done
    E2E_SERVER_PORT=$(awk '{ print $2; exit }' "$out")
}

# CPU time (user + system, in clock ticks) the program has used so far.
e2e_cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$E2E_PID/stat"
}

# e2e_wait_lines <file> <count>: waits until the file (a stand-in server's --log) holds that many
# lines, then a moment more for the answers to reach the program.
e2e_wait_lines() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while [ "$(wc -l <"$1" 2>/dev/null || echo 0)" -lt "$2" ]; do
        [ $SECONDS -lt $deadline ] || e2e_fail "$(basename "$1") has fewer than $2 lines"
        sleep 0.05
    done
    sleep 0.5
}
