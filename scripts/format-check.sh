#!/usr/bin/env bash
# Fails when a tracked C++ file under app/, runner/, tests/, bench/, tools/ or fuzz/ is not
# formatted as .clang-format says; prints each difference. No file is changed.
# usage: scripts/format-check.sh [file …]   (default: every tracked C++ file of those folders)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
    for candidate in clang-format-16 clang-format; do
        if command -v "$candidate" >/dev/null; then
            tool=$candidate
            break
        fi
    done
fi
if [ -z "$tool" ]; then
    echo "format-check: clang-format-16 is missing (make setup installs it)" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files -- app runner tests bench tools fuzz |
        grep -E '\.(cpp|h|hpp|cc)$')
fi
if ! printf '%s\0' "${files[@]}" |
    xargs -0 -n 50 -P "$(nproc)" "$tool" --dry-run -Werror --style=file; then
    echo "format-check: the lines above differ from .clang-format ($tool -i <file> fixes a file)" >&2
    exit 1
fi
echo "format-check: ${#files[@]} files as .clang-format says"
