#!/usr/bin/env bash
# Counts, rather than times, what one free of a blank costs: instructions and data-cache misses per
# `mmFreeObject` while N new blanks are freed oldest first, for N of 1,000, 10,000 and 30,000. The
# counts come from valgrind's cache simulation (a last-level cache of KV_BENCH_LL bytes, default
# 32 MiB), so they are the same on a loaded machine and on an idle one: where the times of the
# freeing benchmarks differ by more than the counts of instructions, the difference is the caches.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh valgrind python3
scripts/build.sh release kolvane_bench
ll="${KV_BENCH_LL:-33554432}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%8s %14s %12s %12s\n' blanks "instructions" "D1 misses" "LL misses"
for blanks in 1000 10000 30000; do
    valgrind --tool=callgrind --cache-sim=yes --LL="$ll,16,64" --toggle-collect='kv::bench::FreeObject*' \
        --callgrind-out-file="$out/free.$blanks" build/release/bin/kolvane_bench \
        --benchmark_filter="BM_FreeBlanksOldestFirst/blanks:$blanks\$" --benchmark_min_time=0.0001 \
        --benchmark_out="$out/run.$blanks.json" --benchmark_out_format=json >/dev/null 2>"$out/log.$blanks"
    # The summary line of the events counted: Ir ... D1mr D1mw ... DLmr DLmw (callgrind's order); the
    # benchmark may have freed its blanks more than once, so the frees are its iterations' blanks.
    python3 - "$out/free.$blanks" "$out/run.$blanks.json" "$blanks" <<'PY'
import json
import sys
path, run, blanks = sys.argv[1], sys.argv[2], int(sys.argv[3])
with open(run, encoding="utf-8") as f:
    blanks *= sum(b["iterations"] for b in json.load(f)["benchmarks"])
events = totals = None
with open(path, encoding="utf-8") as f:
    for line in f:
        if line.startswith("events:"):
            events = line.split()[1:]
        elif line.startswith("summary:") or line.startswith("totals:"):
            totals = [int(v) for v in line.split()[1:]]
if not events or not totals:
    sys.exit(f"no counts in {path}")
count = dict(zip(events, totals))
per = lambda *names: sum(count.get(n, 0) for n in names) / blanks
print(f"{int(sys.argv[3]):8d} {per('Ir'):14.0f} {per('D1mr', 'D1mw'):12.1f} {per('DLmr', 'DLmw'):12.1f}")
PY
done
