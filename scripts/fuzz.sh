#!/usr/bin/env bash
# Builds the fuzzers and runs each for a bounded time (seconds, default 30).
# A crash fails the run and leaves its input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

# clang 14 crashes on some of the compile-time text conversions; 16 does not.
scripts/install-deps.sh clang-16 libclang-rt-16-dev
scripts/build.sh fuzz
mkdir -p build/fuzz/findings
for fuzzer in fuzz_messages fuzz_host_answers fuzz_stored_texts; do
    corpus="build/fuzz/corpus/$fuzzer"
    mkdir -p "$corpus"
    echo "fuzzing $fuzzer for ${seconds}s"
    build/fuzz/bin/$fuzzer -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix=build/fuzz/findings/ "$corpus" >build/fuzz/$fuzzer.log 2>&1 ||
        { tail -n 40 build/fuzz/$fuzzer.log; exit 1; }
    tail -n 1 build/fuzz/$fuzzer.log
done
