#!/usr/bin/env bash
# make qa: looks at screens without a display. Starts the sample workspace server, runs BRISEL
# offscreen with the sample QA session and leaves the pictures in $OUT:
#   first-frame.json, 00-start.png, 01-<route>.png …, done.txt (or log.txt when it failed).
# Each entry starts from the signed-in start, and a picture that does not show what its entry
# opened fails the run (log.txt names the entries).
# Variables: ROUTES (comma-separated route entries, default "home"; "default" runs the program's
# 14 default routes, "all" every entry the program registers by its bare key), SIZE (default 1440x900), QA_LANG (session language, default en; the
# program's own codes pt, jp, en, tl, zh, vi, es, with the ISO "ja" read as "jp"),
# OUT (default build/qa, emptied first), QA_SERVER_LOG (keep the server's request lines there),
# QA_WORK_HABITS=1 (an interactive work-habit run: work habits on, the first route only; the
# run is ended once its picture is taken).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${QA_BIN:-$root/build/dev/bin}
routes=${ROUTES:-home}
size=${SIZE:-1440x900}
lang=${QA_LANG:-en}
out=${OUT:-$root/build/qa}

fail() { echo "make qa: $*" >&2; exit 1; }

[[ $lang =~ ^[a-z]{2}$ ]] || fail "QA_LANG must be a language code such as en, jp or pt"
# The program names Japanese "jp"; a session in "ja" would be a language no screen speaks.
if [ "$lang" = ja ]; then lang=jp; fi
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || fail "SIZE must look like 1440x900"
[ -x "$bin/BRISEL" ] && [ -x "$bin/brisel-sample-server" ] || fail "build first (make build)"

mkdir -p "$out"
out=$(cd "$out" && pwd)
case "$out" in
/ | "$HOME" | "$root") fail "OUT=$out would empty a folder that is not a QA output folder" ;;
esac
find "$out" -mindepth 1 -maxdepth 1 -exec rm -rf {} +

# A private home and XDG folders: the run must not see or change the user's own settings.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/brisel-qa.XXXXXX")
server=
brisel=
cleanup() {
    [ -n "$brisel" ] && kill "$brisel" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/home" "$tmp/config" "$tmp/data" "$tmp/cache" "$tmp/state" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
    XDG_CACHE_HOME="$tmp/cache" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# One 3840 × 2160 screen, so that every size a run may ask for fits on it.
cat >"$tmp/screens.json" <<'EOF'
{"windowFrameMargins": false,
 "screens": [{"name": "qa", "x": 0, "y": 0, "width": 3840, "height": 2160,
              "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}
EOF
export QT_QPA_PLATFORM="offscreen:configfile=$tmp/screens.json"

sed -E "s/\"lang\":\"[^\"]*\"/\"lang\":\"$lang\"/" "$root/tools/sample_server/qa/session.json" \
    >"$tmp/session.json"

server_log=${QA_SERVER_LOG:-$tmp/server.log}
"$bin/brisel-sample-server" --port 0 ${TV_BOARD:+--tv-board "$TV_BOARD"} >"$tmp/port" 2>"$server_log" &
server=$!
port=
for _ in $(seq 50); do
    port=$(sed -n 's/^listening //p' "$tmp/port" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$server_log" >&2; fail "the sample server did not start"; }
origin="http://127.0.0.1:$port"
export BRISEL_DEV_HOSTS="core.brisel.test=$origin,acme.brisel.test=$origin,demo.brisel.test=$origin,app.brisel.test=$origin,mail.brisel.test=$origin,tiles.brisel.test=$origin,cdn.brisel.test=$origin,tracker.brisel.test=$origin"

args=(--qa-shot="$out" --qa-session="$tmp/session.json" --qa-size="$size")
if [ "$routes" != default ]; then
    args+=(--qa-routes="$routes")
fi
# The run waits 8 s before its first picture and 6 s after each route: one that takes no
# picture for a minute longer than that is stuck, and is ended.
limit=$((60 + 8))
echo "make qa: ${routes} at ${size} (${lang}) into $out"
status=0
if [ "${QA_WORK_HABITS:-}" = 1 ]; then
    args+=(--qa-interactive --qa-work-habits)
    "$bin/BRISEL" "${args[@]}" &
    brisel=$!
    for _ in $(seq $((limit * 10))); do
        [ -f "$out/interactive-ready.txt" ] && break
        kill -0 "$brisel" 2>/dev/null || break
        sleep 0.1
    done
    kill "$brisel" 2>/dev/null || true
    wait "$brisel" 2>/dev/null || true
    [ -f "$out/interactive-ready.txt" ] && touch "$out/done.txt"
else
    "$bin/BRISEL" "${args[@]}" &
    brisel=$!
    pictures=-1
    deadline=0
    stuck=
    while kill -0 "$brisel" 2>/dev/null; do
        now=$(find "$out" -maxdepth 1 -name '*.png' | wc -l)
        if [ "$now" -ne "$pictures" ]; then
            pictures=$now
            deadline=$((SECONDS + limit))
        elif [ "$SECONDS" -ge "$deadline" ]; then
            echo "make qa: no picture for ${limit} s; the run is ended" >&2
            kill "$brisel" 2>/dev/null || true
            for _ in $(seq 50); do
                kill -0 "$brisel" 2>/dev/null || break
                sleep 0.1
            done
            kill -9 "$brisel" 2>/dev/null || true
            stuck=1
            break
        fi
        sleep 0.5
    done
    wait "$brisel" || status=$?
    [ -z "$stuck" ] || status=124
fi

if [ ! -f "$out/done.txt" ]; then
    if grep -q '^falhou: QA_ENTRIES_FAILED' "$out/log.txt" 2>/dev/null; then
        echo "make qa: some pictures do not show what their entry opens (log.txt names them)" >&2
    else
        echo "make qa: the run did not complete (exit status $status)" >&2
    fi
    [ -f "$out/log.txt" ] && cat "$out/log.txt" >&2
    exit 1
fi
# The pictures are taken before the program quits: a run is only done once it also shut down
# cleanly (a crash or an abort while quitting fails it, and its marker goes).
if [ "$status" -ne 0 ]; then
    rm -f "$out/done.txt"
    echo "make qa: the run took its pictures but did not shut down cleanly (exit status $status)" >&2
    [ -f "$out/log.txt" ] && cat "$out/log.txt" >&2
    exit 1
fi
ls "$out"
