#!/usr/bin/env bash
# The main job: builds the module and shows it working as a host loads it.
# Until the command-line host exists this loads the built module and runs the
# export-level tests against it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release
echo
echo "Module: $(ls build/release/bin/pt_Kolvane*)"
build/release/bin/kolvane_export_tests --gtest_brief=0
