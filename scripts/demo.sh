#!/usr/bin/env bash
# The main job: builds the module and the command-line host, and runs the
# host's built-in demo: the module loaded as the workstation loads it, driven
# through a scenario of host messages, with a readable transcript.
# Extra arguments go to pt-host (for example: run host/scenarios/clock_and_calls.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release pt-host pt_Kolvane
echo
build/release/bin/pt-host "$@"
