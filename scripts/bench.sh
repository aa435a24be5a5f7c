#!/usr/bin/env bash
# Builds the release preset, runs the benchmarks with repetitions and prints
# the medians and the ratios the project holds itself to. Extra arguments go
# to the benchmark program (for example --benchmark_filter=History).
# KV_BENCH_REPETITIONS (default 5) sets the repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh python3
scripts/build.sh release kolvane_bench kolvane_winsys_bench
out=build/release/bench.json
build/release/bin/kolvane_bench --benchmark_min_time=0.3 \
    --benchmark_repetitions="${KV_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json "$@"
python3 scripts/bench_ratios.py "$out"
build/release/bin/kolvane_winsys_bench --benchmark_min_time=0.3 --benchmark_repetitions="${KV_BENCH_REPETITIONS:-5}" \
    --benchmark_report_aggregates_only=true
