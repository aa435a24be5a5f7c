#!/usr/bin/env bash
# Runs every repository scenario (host/scenarios/) through one Windows build's
# pt-host.exe and its module under Wine, with the expectations the Linux build's
# tests have: each passes, and the one in failing/ fails at its line with the
# message tests/CMakeLists.txt names. Reports each. The caller sets up the
# Wine prefix (WINEPREFIX) and its server.
#   scripts/windows-scenarios.sh BUILD_DIR WINE_COMMAND
set -euo pipefail
cd "$(dirname "$0")/.."

build="$(realpath "$1")"
wine="$2"
pt_host="$build/bin/pt-host.exe"
output="$build/scenario-output"
arch="$(basename "$build")"
export WINEDEBUG="${WINEDEBUG:--all}"
# A module window left waiting on input the script does not give ends pt-host
# itself; this is for a Wine that hangs.
readonly limit=300


rm -rf "$output"
mkdir -p "$output"
failures=0

# run NAME FILE: pt-host's output in OUTPUT/NAME.log, its status returned.
run() {
    (cd "$output" && timeout "$limit" "$wine" "$pt_host" --quiet --store "store/$1" run "$(realpath "$OLDPWD/$2")" \
        </dev/null >"$1.log" 2>&1)
}

fail() { # name why
    echo "scenario $1 ($arch): FAILED: $2"
    tail -n 20 "$output/$1.log" | sed 's/^/    /'
    failures=$((failures + 1))
}

for scenario in host/scenarios/*.txt; do
    name="$(basename "$scenario" .txt)"
    if run "$name" "$scenario"; then
        echo "scenario $name ($arch): passed"
    else
        fail "$name" "exit status $?"
    fi
done

# A failing scenario names the failure it must end with, as the Linux tests read it.
for scenario in host/scenarios/failing/*.txt; do
    name="failing.$(basename "$scenario" .txt)"
    expected="$(sed -n 's/^# fails with: //p' "$scenario" | head -n 1)"
    if [ -z "$expected" ]; then
        fail "$name" "it names no failure (# fails with: REGEX)"
        continue
    fi
    if run "$name" "$scenario"; then
        fail "$name" "it passed; it should have failed with: $expected"
    elif grep -qE "$expected" "$output/$name.log"; then
        echo "scenario $name ($arch): failed as expected"
    else
        fail "$name" "it did not fail with: $expected"
    fi
done

if ((failures)); then
    echo "windows scenarios ($arch): $failures failed"
    exit 1
fi
echo "windows scenarios ($arch): all passed"
