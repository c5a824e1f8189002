#!/usr/bin/env bash
# Writes the order in which the program's link puts the functions its start runs side by side
# (runner/CMakeLists.txt). Run it again when the start has changed much; a function the list does
# not name only lies where the linker would have put it.
#   scripts/start_order.sh [build tree, default build/bench]
# An optimised tree gives runner/start_order.txt: the functions of its signed-in start (the cached
# home shown, as bench/signed_in_start.cpp starts it). A debug tree (build/dev, what `make run`
# starts) gives runner/start_order_debug.txt: the functions of a start with a new profile (the
# intro, then the sign-in screen), then those the signed-in start adds. A debug build runs each
# inline function out of line, and spread over its much larger code they map far more of it.
# Needs valgrind (callgrind) and the tree's BRISEL and brisel-sample-server; a debug tree also
# objcopy, dbus-run-session and gnome-keyring-daemon.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:-$here/build/bench}" && pwd)
bin=$tree/bin
if grep -qx 'CMAKE_BUILD_TYPE:[A-Z]*=Debug' "$tree/CMakeCache.txt"; then
    order=$here/runner/start_order_debug.txt
else
    order=$here/runner/start_order.txt
fi
command -v valgrind > /dev/null || { echo "start_order: valgrind is not installed" >&2; exit 1; }
box=$(mktemp -d)
server=
program=
session=
finish() {
    if [ -n "$program" ]; then kill -9 "$program" 2> /dev/null || true; fi
    if [ -n "$session" ]; then kill "$session" 2> /dev/null || true; fi
    if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
    wait 2> /dev/null || true
    rm -rf "$box"
}
trap finish EXIT
profile() {
    rm -rf "${box:?}"/{home,config,data,cache,state,runtime}
    mkdir -p "$box"/{home,config,data,cache,state,runtime}
    chmod 700 "$box/runtime"
}
profile
program_file=$bin/BRISEL
if [ "$order" = "$here/runner/start_order_debug.txt" ]; then
    for tool in objcopy dbus-run-session gnome-keyring-daemon; do
        command -v $tool > /dev/null || { echo "start_order: $tool is not installed" >&2; exit 1; }
    done
    # Valgrind (3.19) gives up on the debug program's debug information: the starts run a copy
    # without it, beside links to the modules that the program loads from its own folder.
    mkdir "$box/bin"
    objcopy --strip-debug "$bin/BRISEL" "$box/bin/BRISEL"
    ln -s "$bin"/libbrisel-*.so "$box/bin/"
    program_file=$box/bin/BRISEL
fi
cat > "$box/screens.json" << 'SCREENS'
{"windowFrameMargins": false, "screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920,
 "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
SCREENS
cp "$here/tools/sample_server/qa/session.json" "$box/session.json"
: > "$box/server.out"
"$bin/brisel-sample-server" --port 0 > "$box/server.out" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q listening "$box/server.out" && break; sleep 0.1; done
origin=http://127.0.0.1:$(sed -n 's/.*listening //p' "$box/server.out" | tr -d '[:space:]')
export HOME=$box/home XDG_CONFIG_HOME=$box/config XDG_DATA_HOME=$box/data
export XDG_CACHE_HOME=$box/cache XDG_STATE_HOME=$box/state XDG_RUNTIME_DIR=$box/runtime
export QT_QPA_PLATFORM=offscreen:configfile=$box/screens.json
export BRISEL_DEV_HOSTS=core.brisel.test=$origin,acme.brisel.test=$origin,demo.brisel.test=$origin,app.brisel.test=$origin
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# Every function of the program with a cost in the callgrind dumps $1.*, by name.
functions() {
    awk -v program="$program_file" '
    /^c?ob=\(/ { id = $1; sub(/^c?ob=/, "", id); if (NF > 1) objects[id] = $2;
                 if ($0 ~ /^ob=/) inProgram = (objects[id] == program); next }
    /^c?fn=\(/ { id = $1; sub(/^c?fn=/, "", id); if (NF > 1) names[id] = $2;
                 if ($0 ~ /^fn=/ && inProgram && names[id] !~ /^(0x|\()/) print names[id]; next }
    ' "$1".* | LC_ALL=C sort -u
}
callgrind=(valgrind --tool=callgrind --demangle=no --dump-instr=no)

# Starts the program (under $@) and waits for its first frame, then for the home's page.
start() {
    rm -rf "$box/qa"
    "$@" "$program_file" --qa-shot="$box/qa" --qa-session="$box/session.json" --qa-size=1440x900 \
        --qa-routes=home > "$box/run.log" 2>&1 &
    program=$!
    for _ in $(seq 6000); do [ -s "$box/qa/content-frame.json" ] && return; sleep 0.02; done
    echo "start_order: the program showed no page" >&2
    exit 1
}
: > "$box/fresh"
if [ "$order" = "$here/runner/start_order_debug.txt" ]; then
    # A start with a new profile, as `make run` starts it (in a private D-Bus session with its own
    # keyring): the intro, then the sign-in screen once the intro has handed over.
    # shellcheck disable=SC2016 # the inner shell expands its own $$, $0 and $@
    dbus-run-session -- sh -c 'echo $$ > "$0"
        printf brisel-demo | gnome-keyring-daemon --unlock --components=secrets > /dev/null
        exec "$@"' "$box/fresh.pid" "${callgrind[@]}" --callgrind-out-file="$box/fresh-calls" \
        "$program_file" > "$box/run.log" 2>&1 &
    session=$!
    for _ in $(seq 15000); do
        grep -q 'velmar_intro: shown=' "$box/run.log" && break
        sleep 0.02
    done
    program=$(cat "$box/fresh.pid")
    grep -q 'velmar_intro: shown=' "$box/run.log" ||
        { echo "start_order: the intro did not end" >&2; exit 1; }
    sleep 3
    callgrind_control -d "$program" > /dev/null
    sleep 1
    kill -9 "$program"
    wait "$session" 2> /dev/null || true
    session=
    functions "$box/fresh-calls" > "$box/fresh"
    profile
fi
# The first start leaves the home's page in the cache, as the last session would have.
start
kill -9 "$program"
wait "$program" 2> /dev/null || true
start "${callgrind[@]}" --callgrind-out-file="$box/calls"
sleep 3
callgrind_control -d "$program" > /dev/null
sleep 1
functions "$box/calls" > "$box/functions"
{
    if [ -s "$box/fresh" ]; then
        echo "# The functions of the program its start with a new profile runs to the sign-in screen,"
        echo "# then those its signed-in start adds, which its link puts side by side."
    else
        echo "# The functions of the program its signed-in start runs, which its link puts side by side."
    fi
    echo "# Written by scripts/start_order.sh."
    cat "$box/fresh"
    LC_ALL=C comm -13 "$box/fresh" "$box/functions"
} > "$order"
echo "start_order: $(grep -vc '^#' "$order") functions in ${order#"$here/"}"
