#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test suite. Fails when any test fails.
# Then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
bash scripts/sanitize.sh build-asan
bash scripts/fuzz.sh 60
