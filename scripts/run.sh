#!/usr/bin/env bash
# make run: starts the sample workspace server on 127.0.0.1 and opens BRISEL against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/dev/bin"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "make run: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "BRISEL is a desktop program and needs one. On a machine without a display, run"
    echo "'xvfb-run -a make run' to run it on a virtual screen."
    exit 1
fi

log=$(mktemp -t brisel-sample.XXXXXX)
"$bin/brisel-sample-server" --port 0 >"$log.port" 2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log" "$log.port"' EXIT
for _ in $(seq 50); do
    port=$(sed -n 's/^listening //p' "$log.port" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "${port:-}" ] || { echo "make run: the sample server did not start" >&2; cat "$log" >&2; exit 1; }

origin="http://127.0.0.1:$port"
export BRISEL_DEV_HOSTS="core.brisel.test=$origin,acme.brisel.test=$origin"
echo "make run: sample workspace server on $origin (requests in $log)"
"$bin/BRISEL" "$@"
