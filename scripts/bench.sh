#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks. Extra arguments go to the
# benchmark program (for example --benchmark_filter=Create).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release kolvane_bench kolvane_winsys_bench
build/release/bin/kolvane_bench --benchmark_min_time=0.5 "$@"
build/release/bin/kolvane_winsys_bench --benchmark_min_time=0.5 "$@"
