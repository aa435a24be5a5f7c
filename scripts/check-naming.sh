#!/usr/bin/env bash
# Checks identifier naming (clang-tidy, only that check) on the module's sources, each folder in its own
# dialect (.clang-tidy at the root and in src/rtl/, src/platform/...). A source's own folder's headers are
# checked with it. Usage: scripts/check-naming.sh [build folder [file ...]]; without files, every source
# of src/ (about ten seconds on two cores). The build folder needs compile_commands.json (debug preset).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
shift || true
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [[ -z "$tidy" ]]; then
    echo "naming: clang-tidy not found (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
[[ -f "$build/compile_commands.json" ]] || { echo "naming: no $build/compile_commands.json" >&2; exit 1; }

if (($#)); then
    files=("$@")
else
    mapfile -t files < <(find src -name '*.cpp' | sort)
fi

check() {
    local file="$1" build="$2" tidy="$3"
    local folder="${file#src/}"
    folder="${folder%%/*}"
    # Headers are reached through the layer include roots, so they are named by folder, not by path.
    "$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option \
        --header-filter="/$folder/[^/]*\\.h\$" "$file" 2>&1 | grep -E ': (warning|error):' || true
}
export -f check
# On Windows-only sources (no compile command here) clang-tidy has nothing to check against.
found="$(printf '%s\n' "${files[@]}" | grep -v '/win32/' | xargs -P "$(nproc)" -I{} bash -c 'check "$@"' _ {} "$build" "$tidy" | sort -u)"
if [[ -n "$found" ]]; then
    echo "$found"
    echo "naming: $(wc -l <<<"$found") name(s) against the folder's dialect"
    exit 1
fi
echo "naming: ok"
