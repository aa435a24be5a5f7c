#!/usr/bin/env bash
# Fails on an include that points up a layer: each folder of src/ may include
# its own headers and those of the layers below it, nothing else. A new folder
# under src/ must be given its place here before it builds.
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

failures=0
while IFS= read -r -d '' file; do
    layer="${file#src/}"
    layer="${layer%%/*}"
    if [[ ! -v below[$layer] ]]; then
        echo "$file: the folder src/$layer/ has no place in the layer order (scripts/check-layers.sh)"
        failures=$((failures + 1))
        continue
    fi
    allowed=" $layer ${below[$layer]} "
    while IFS=: read -r line include; do
        target="${include#*\"}"
        target="${target%%\"*}"
        [[ "$target" == */* ]] || continue # a header beside the file
        top="${target%%/*}"
        if [[ "$allowed" != *" $top "* ]]; then
            echo "$file:$line: src/$layer/ may not include \"$target\" (it sees only: ${allowed# })"
            failures=$((failures + 1))
        fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find src -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0 | sort -z)

if ((failures)); then
    echo "layers: $failures include(s) against the layer order"
    exit 1
fi
echo "layers: ok"
