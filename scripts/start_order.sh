#!/usr/bin/env bash
# Writes runner/start_order.txt: the functions of the program that its signed-in start runs (the
# cached home shown, as bench/signed_in_start.cpp starts it), which the program's link puts side
# by side (runner/CMakeLists.txt). Run it again when the start has changed much; a function the
# list does not name only lies where the linker would have put it.
#   scripts/start_order.sh [build tree, default build/bench]
# Needs valgrind (callgrind) and the tree's BRISEL and brisel-sample-server.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:-$here/build/bench}" && pwd)
bin=$tree/bin
command -v valgrind > /dev/null || { echo "start_order: valgrind is not installed" >&2; exit 1; }
box=$(mktemp -d)
server=
program=
finish() {
    [ -n "$program" ] && kill -9 "$program" 2> /dev/null
    [ -n "$server" ] && kill "$server" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$box"
}
trap finish EXIT
mkdir -p "$box"/{home,config,data,cache,state,runtime}
chmod 700 "$box/runtime"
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

# Starts the program (under $@) and waits for its first frame, then for the home's page.
start() {
    rm -rf "$box/qa"
    "$@" "$bin/BRISEL" --qa-shot="$box/qa" --qa-session="$box/session.json" --qa-size=1440x900 \
        --qa-routes=home > "$box/run.log" 2>&1 &
    program=$!
    for _ in $(seq 6000); do [ -s "$box/qa/content-frame.json" ] && return; sleep 0.02; done
    echo "start_order: the program showed no page" >&2
    exit 1
}
# The first start leaves the home's page in the cache, as the last session would have.
start
kill -9 "$program"
wait "$program" 2> /dev/null || true
start valgrind --tool=callgrind --demangle=no --dump-instr=no --callgrind-out-file="$box/calls"
sleep 3
callgrind_control -d "$program" > /dev/null
sleep 1
# Every function of the program with a cost in the dump, by name.
awk -v program="$bin/BRISEL" '
    /^c?ob=\(/ { id = $1; sub(/^c?ob=/, "", id); if (NF > 1) objects[id] = $2;
                 if ($0 ~ /^ob=/) inProgram = (objects[id] == program); next }
    /^c?fn=\(/ { id = $1; sub(/^c?fn=/, "", id); if (NF > 1) names[id] = $2;
                 if ($0 ~ /^fn=/ && inProgram && names[id] !~ /^(0x|\()/) print names[id]; next }
' "$box"/calls.* | LC_ALL=C sort -u > "$box/functions"
{
    echo "# The functions of the program its signed-in start runs, which its link puts side by side."
    echo "# Written by scripts/start_order.sh."
    cat "$box/functions"
} > "$here/runner/start_order.txt"
echo "start_order: $(wc -l < "$box/functions") functions"
