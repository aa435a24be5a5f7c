#!/usr/bin/env bash
# Builds everything and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh
scripts/build.sh debug
scripts/check-naming.sh build/debug
ctest --preset debug

# The same tests with address and undefined-behaviour checks, then the fuzzers for a bounded time.
scripts/build.sh sanitize
ctest --preset sanitize
scripts/fuzz.sh "${KV_FUZZ_SECONDS:-30}"
scripts/test-windows.sh
