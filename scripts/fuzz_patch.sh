#!/usr/bin/env bash
# Builds the patch fuzz target with clang into build-fuzz-patch/ and runs it on the committed
# seeds.   scripts/fuzz_patch.sh [SECONDS] [libFuzzer options...]     (30 seconds by default)
# New inputs go to build-fuzz-patch/corpus, a finding to build-fuzz-patch/findings/; a finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
CC=clang CXX=clang++ cmake -S tests/fuzz_patch -B build-fuzz-patch >/dev/null
cmake --build build-fuzz-patch -j"$(nproc)" --target corvessa_fuzz_patch
mkdir -p build-fuzz-patch/corpus build-fuzz-patch/findings
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}
build-fuzz-patch/corvessa_fuzz_patch -max_total_time="$seconds" -max_len=20000 -timeout=10 \
    -artifact_prefix=build-fuzz-patch/findings/ -print_final_stats=1 "$@" \
    build-fuzz-patch/corpus tests/fuzz_patch/corpus
