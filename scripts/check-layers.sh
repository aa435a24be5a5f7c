#!/usr/bin/env bash
# Fails on an include that points up a layer: each folder of src/ may include
# its own headers and those of the layers below it, nothing else. A new folder
# under src/ must be given its place here before it builds. The tests of a
# layer (tests/<folder>/) keep to the same order; they may also use the host
# simulator (host/), which stands outside the layers. Test folders that are no
# layer (exports/, which drives the built module) are not checked.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A below=(
    [rtl]=""
    [platform]="rtl"
    [log]="rtl platform"
    [plugin]="rtl platform log"
    [blank]="rtl platform log plugin"
    [callorder]="rtl platform log plugin blank"
    [credit]="rtl platform log plugin blank callorder"
    [winsys]="rtl platform"
    [toolkit]="rtl platform winsys"
    [forms]="rtl platform winsys toolkit log plugin blank callorder credit"
    [htmlview]="rtl platform winsys"
    [module]="rtl platform log plugin blank callorder credit winsys toolkit forms htmlview"
)

# What the tests of a layer may use beyond it: the call-order blank has no
# concrete class but the credit enquiry's, so its tests make blanks of that.
declare -A tests_also=(
    [callorder]="credit"
)

failures=0

# check FILE LAYER ROOT EXTRA: the includes of FILE, in ROOT/LAYER/, against
# the layer order; EXTRA names further folders it may include.
check() {
    local file=$1 layer=$2 root=$3 extra=$4
    local allowed=" $layer ${below[$layer]} $extra "
    allowed="${allowed//  / }"
    local line include target top
    while IFS=: read -r line include; do
        target="${include#*\"}"
        target="${target%%\"*}"
        [[ "$target" == */* ]] || continue # a header beside the file
        top="${target%%/*}"
        if [[ "$allowed" != *" $top "* ]]; then
            echo "$file:$line: $root/$layer/ may not include \"$target\" (it sees only: ${allowed# })"
            failures=$((failures + 1))
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
}

sources() {
    find "$1" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0 | sort -z
}

while IFS= read -r -d '' file; do
    layer="${file#src/}"
    layer="${layer%%/*}"
    if [[ ! -v below[$layer] ]]; then
        echo "$file: the folder src/$layer/ has no place in the layer order (scripts/check-layers.sh)"
        failures=$((failures + 1))
        continue
    fi
    check "$file" "$layer" src ""
done < <(sources src)

while IFS= read -r -d '' file; do
    layer="${file#tests/}"
    layer="${layer%%/*}"
    [[ -v below[$layer] ]] || continue
    check "$file" "$layer" tests "host ${tests_also[$layer]:-}"
done < <(sources tests)

if ((failures)); then
    echo "layers: $failures include(s) against the layer order"
    exit 1
fi
echo "layers: ok"
