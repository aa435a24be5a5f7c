#!/usr/bin/env bash
# The operator monkey's whole run: 100,000 random actions at the credit enquiry's window in the
# sanitizer build (the test command plays a few thousand). Another count or seed:
#   KV_MONKEY_ACTIONS=20000 KV_MONKEY_SEED=7 scripts/monkey.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh sanitize kolvane_forms_tests Pirvex
KV_MONKEY_ACTIONS="${KV_MONKEY_ACTIONS:-100000}" ctest --preset sanitize -R OperatorMonkey --timeout 3600 -V
