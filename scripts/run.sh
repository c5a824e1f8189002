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
"$bin/brisel-sample-server" --port 0 ${TV_BOARD:+--tv-board "$TV_BOARD"} >"$log.port" 2>"$log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -f "$log" "$log.port"' EXIT
for _ in $(seq 50); do
    port=$(sed -n 's/^listening //p' "$log.port" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "${port:-}" ] || { echo "make run: the sample server did not start" >&2; cat "$log" >&2; exit 1; }

# The demo profile: a profile that has no preferences yet starts as if updated from the previous
# release, so the notes of this release show once after the demo sign-in (and never again).
prefs="${XDG_DATA_HOME:-$HOME/.local/share}/VELMAR/BRISEL/prefs.sqlite"
if [ ! -e "$prefs" ]; then
    current=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/dev/CMakeCache.txt")
    previous=$(sqlite3 :memory: "SELECT json_extract(value, '\$.version') FROM
        json_each(readfile('$root/assets/whats_new/whats_new.json'), '\$.releases')" |
        { cat; echo "$current"; } | sort -uV | grep -B1 -xF "$current" | head -n1)
    if [ -n "$previous" ] && [ "$previous" != "$current" ]; then
        mkdir -p "$(dirname "$prefs")"
        sqlite3 "$prefs" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,
            value); INSERT INTO prefs VALUES ('velmar_whats_new.brisel.seen', 1, '$previous');"
        chmod 600 "$prefs"
        echo "make run: new profile, seen as updated from $previous"
    fi
fi

origin="http://127.0.0.1:$port"
export BRISEL_DEV_HOSTS="core.brisel.test=$origin,acme.brisel.test=$origin,app.brisel.test=$origin,updates.brisel.test=$origin,mail.brisel.test=$origin,tiles.brisel.test=$origin,cdn.brisel.test=$origin,tracker.brisel.test=$origin"
echo "make run: sample workspace server on $origin (requests in $log)"

# The session is kept in the system keyring (Secret Service). Without one on the session bus,
# BRISEL runs inside a private D-Bus session with its own unlocked gnome-keyring.
has_secret_service() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 1
    command -v dbus-send >/dev/null || return 1
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'
}
if has_secret_service; then
    "$bin/BRISEL" "$@"
elif command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null; then
    echo "make run: no Secret Service on the session bus; starting BRISEL in a private D-Bus"
    echo "session with its own gnome-keyring (what it stores is forgotten when BRISEL ends)."
    dbus-run-session -- sh -c \
        'printf brisel-demo | gnome-keyring-daemon --unlock --components=secrets >/dev/null; exec "$0" "$@"' \
        "$bin/BRISEL" "$@"
else
    echo "make run: no Secret Service on the session bus and no gnome-keyring-daemon to start;"
    echo "BRISEL will not be able to remember the session (install dbus and gnome-keyring)."
    "$bin/BRISEL" "$@"
fi
