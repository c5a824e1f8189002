#!/bin/sh
# Runs one test executable in hermetic home, XDG and temporary directories, headless, with a
# fixed language, and removes the directories afterwards. Tests run in parallel: a test that
# looks at what it left in the temporary directory must not see another test's files.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/brisel-test.XXXXXX")
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime" \
    TMPDIR="$root/tmp"
export QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 LANGUAGE= LC_ALL=
unset DISPLAY WAYLAND_DISPLAY BRISEL_DEV_HOSTS
"$@"
