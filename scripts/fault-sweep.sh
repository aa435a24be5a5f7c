#!/usr/bin/env bash
# The whole fault sweep: every repository scenario with each of its host requests in turn refused, and
# answered with an all-zero record, in the sanitizer build. The test command runs a sample of it.
# Usage: scripts/fault-sweep.sh [ctest arguments, e.g. -R demo]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh sanitize kolvane_host_tests pt_Kolvane Pirvex
KV_FAULT_SWEEP=all ctest --preset sanitize -R FaultSweep -j "$(nproc)" --timeout 3600 "$@"
