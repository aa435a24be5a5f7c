#!/usr/bin/env bash
# Checks identifier naming (clang-tidy, only that check) on the project's sources, each folder in its own
# dialect: the system's (.clang-tidy at the root) everywhere but rtl/, platform/, winsys/ and htmlview/,
# which read like the standard library (src/standard_dialect.clang-tidy, linked into each). Types,
# functions, members, locals, parameters and constants are all checked; a source's own folder's headers
# with it. Usage: scripts/check-naming.sh [build folder [file ...]]; without files, every source of src/,
# host/, tests/, fuzz/, bench/ and tools/, or with a MinGW build folder every Windows-only source. The
# build folder needs compile_commands.json. A file clang-tidy could not check fails the check: nothing
# passes unread.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/debug}"
shift || true
tidy="$(command -v clang-tidy-16 || true)"
if [[ -z "$tidy" ]]; then
    echo "naming: clang-tidy-16 not found (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
[[ -f "$build/compile_commands.json" ]] || { echo "naming: no $build/compile_commands.json" >&2; exit 1; }

# A MinGW build folder checks the Windows-only sources, which no Linux compile command reaches: clang-tidy
# parses them as the cross compiler would, with its target and its library's headers.
extra=()
windows=""
if grep -q -- '-w64-mingw32' "$build/compile_commands.json"; then
    compiler="$(grep -o -m1 '/usr/bin/[a-z0-9_]*-w64-mingw32-g++[-a-z]*' "$build/compile_commands.json")"
    target="$(basename "$compiler")"
    target="${target%%-g++*}"
    extra+=(--extra-arg=--target="$target" --extra-arg=-nostdinc++ --extra-arg=-ferror-limit=0)
    while read -r folder; do
        extra+=(--extra-arg=-isystem"$folder")
    done < <("$compiler" -E -x c++ - -v </dev/null 2>&1 | sed -n '/<...> search starts/,/End of search/s/^ //p')
    windows=1
fi

if (($#)); then
    files=("$@")
elif [[ -n "$windows" ]]; then
    mapfile -t files < <(find src -path '*/win32/*' -name '*.cpp' | sort)
else
    mapfile -t files < <(find src host recorder tests fuzz bench tools -name '*.cpp' -not -path '*/win32/*' | sort)
fi

check() {
    local file="$1" build="$2" tidy="$3"
    shift 3
    local folder="${file%/*}"
    folder="${folder##*/}"
    local output status=0
    # Headers are reached through the layer include roots, so they are named by folder, not by path.
    output="$("$tidy" -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option "$@" \
        --header-filter="/$folder/[^/]*\\.h\$" "$file" 2>&1)" || status=$?
    grep -E ': (warning|error): .*\[readability-identifier-naming' <<<"$output" || true
    # 1 is what clang-tidy answers for the findings themselves; anything else means it never got through.
    if ((status > 1)) || grep -q 'Stack dump' <<<"$output"; then
        echo "$file: error: clang-tidy could not check this file (status $status)"
    fi
}
export -f check
found="$(printf '%s\n' "${files[@]}" |
    xargs -P "$(nproc)" -I{} bash -c 'check "$@"' _ {} "$build" "$tidy" "${extra[@]}" | sort -u)"
if [[ -n "$found" ]]; then
    echo "$found"
    echo "naming: $(wc -l <<<"$found") finding(s)"
    exit 1
fi
echo "naming: ok"
