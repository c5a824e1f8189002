#!/usr/bin/env bash
# Runs every libFuzzer target of a sanitizer build for a bounded time over its seed corpus.
# usage: scripts/fuzz.sh <build folder> <seconds per target>
# New inputs go to <build folder>/fuzz-corpus/<name> (the seeds in fuzz/corpus stay as they
# are); a finding leaves its input as <build folder>/fuzz-findings/<name>-crash-… and fails.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-30}
mkdir -p "$build/fuzz-findings"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$here/cmake/lsan.supp:print_suppressions=0"
status=0
for target in "$build"/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=${target##*/fuzz_}
    corpus="$build/fuzz-corpus/$name"
    mkdir -p "$corpus"
    echo "== fuzz $name for ${seconds}s"
    if ! QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-findings/$name-" "$corpus" "$here/fuzz/corpus/$name" \
        > "$build/fuzz-findings/$name.log" 2>&1; then
        echo "fuzz $name: FINDING (see $build/fuzz-findings/$name.log)"
        tail -40 "$build/fuzz-findings/$name.log"
        status=1
    else
        grep -E "^stat::number_of_executed_units|^Done" "$build/fuzz-findings/$name.log" || true
    fi
done
exit $status
