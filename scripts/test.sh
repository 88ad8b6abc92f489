#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test suite. Fails when any test fails.
# Then the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The Release build, its whole fast suite, and the Debian package with its checks.
bash scripts/package.sh
bash scripts/sanitize.sh build-asan
# Two minutes of fuzzing between the five targets: the ROM image, the patch readers, and the
# symbol file, the changes file and the settings string.
bash scripts/fuzz.sh 40
bash scripts/fuzz_patch.sh 20
bash scripts/fuzz_text.sh 20
