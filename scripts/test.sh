#!/usr/bin/env bash
# Builds everything and runs every test. Installs what is missing first. Each step's time is printed at
# the end, so a run that grows slower shows where.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/timed.sh
trap 'echo "test timings: ${timings[*]}"' EXIT

timed install scripts/install-deps.sh
timed format scripts/check-format.sh
timed layers scripts/check-layers.sh
# Every test runs once, in the build with address and undefined-behaviour checks: what a plain debug
# build would show, it shows too (`ctest --preset debug` runs the same tests without them).
timed build scripts/build.sh sanitize
timed naming scripts/check-naming.sh build/sanitize
timed tests ctest --preset sanitize -j "$(nproc)"
# The Linux package, from the build that ships: optimized, its debug information apart.
timed package bash -c 'scripts/build.sh package && scripts/check-package.sh build/package'
# The fuzzers for a bounded time, then the Windows builds and their tests under Wine.
timed fuzz scripts/fuzz.sh "${KV_FUZZ_SECONDS:-30}"
timed windows scripts/test-windows.sh
