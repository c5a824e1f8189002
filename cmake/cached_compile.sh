#!/bin/sh
# Compiles through the compiler cache (the command after this script is `ccache <compiler> ...`).
#
# The cache settings the checkout's objects need are set here as well as in the Makefile, so a
# build run with ninja or `cmake --build` directly shares the cache as `make` does: paths
# relative to the checkout, and precompiled headers the cache may take (without the
# sloppiness the cache refuses every object built with one, and compiles it each time).
here=$(dirname "$0")
: "${CCACHE_BASEDIR:=$(cd "$here/.." && pwd)}"
: "${CCACHE_SLOPPINESS:=pch_defines,time_macros,include_file_mtime,include_file_ctime}"
export CCACHE_BASEDIR CCACHE_SLOPPINESS

"$@" || exit $?

# A precompiled header that comes out of the cache was made in some checkout and records that
# checkout's paths of its two sources (cmake_pch.hxx and cmake_pch.hxx.cxx); every object built
# with it then lists them as inputs. Once that checkout is gone, ninja takes the missing files as
# changed and rebuilds each of those objects on every run. The objects depend on this build's own
# header and precompiled header anyway (their build lines name both), so the entries are pointed
# at this build's copies.
depfile=
while [ $# -gt 1 ]; do
    if [ "$1" = "-MF" ]; then
        depfile=$2
        break
    fi
    shift
done
if [ -n "$depfile" ] && [ -f "$depfile" ] && grep -q 'CMakeFiles/[^ ]*\.dir/cmake_pch\.hxx' "$depfile"; then
    sed -i -E "s#[^ ]*/((app|tests|bench|tools|modules)/CMakeFiles/[^/ ]+\.dir/cmake_pch\.hxx(\.cxx)?)#$PWD/\1#g" "$depfile"
fi
