#!/usr/bin/env bash
# Builds the fuzzers and runs each for a bounded time (seconds, default 30), starting from its
# checked-in seeds (fuzz/corpus/<fuzzer>/, copied into build/ so a run leaves the tree as it was).
# A crash fails the run; its input is added to the fuzzer's checked-in corpus, where the ordinary test
# build replays it from then on (commit it with the fix).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

# clang 14 crashes on some of the compile-time text conversions; 16 does not.
scripts/install-deps.sh clang-16 libclang-rt-16-dev
scripts/build.sh fuzz
# fontconfig, under the drawing library's measure, keeps its caches for the life of the process.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
# Each fuzzer runs on one core for its time: as many run at once as there are cores. Messages, answers
# and stored texts are short; the drawing library's pages run to the size the panel cuts a page at, so
# that a cost that grows faster than the page shows; the operator's input is three bytes an action, up
# to 400 actions, each unit on a module started afresh (a few units a second). An input that takes
# longer than the timeout fails as a slow unit.
fuzz_one() { # fuzzer seconds
    local fuzzer="$1" seconds="$2" length=4096
    [[ "$fuzzer" == fuzz_html_view ]] && length=262144
    [[ "$fuzzer" == fuzz_operator_input ]] && length=1200
    local corpus="build/fuzz/corpus/$fuzzer" findings="build/fuzz/findings/$fuzzer"
    mkdir -p "$corpus" "$findings"
    cp -n fuzz/corpus/"$fuzzer"/* "$corpus"/ 2>/dev/null || true
    echo "fuzzing $fuzzer for ${seconds}s"
    if ! build/fuzz/bin/$fuzzer -max_total_time="$seconds" -max_len="$length" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 -artifact_prefix="$findings/" "$corpus" >build/fuzz/$fuzzer.log 2>&1; then
        tail -n 40 build/fuzz/$fuzzer.log
        for finding in "$findings"/*; do
            [[ -f "$finding" ]] || continue
            cp "$finding" "fuzz/corpus/$fuzzer/"
            echo "kept fuzz/corpus/$fuzzer/$(basename "$finding")"
        done
        return 1
    fi
    echo "$fuzzer: $(grep -E "^Done" build/fuzz/$fuzzer.log | tail -n 1)"
}
export -f fuzz_one
printf '%s\n' fuzz_messages fuzz_host_answers fuzz_stored_texts fuzz_html_view fuzz_operator_input |
    xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$@"' _ {} "$seconds"
