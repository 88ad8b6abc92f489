#!/usr/bin/env bash
# Builds the fuzz target with clang into build-fuzz/ and runs it on the committed corpus.
#   scripts/fuzz.sh [SECONDS] [libFuzzer options...]     (60 seconds by default)
# New inputs go to build-fuzz/corpus, a finding to build-fuzz/findings/; a finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target corvessa_fuzz
mkdir -p build-fuzz/corpus build-fuzz/findings
# Allocation stacks and a long quarantine cost more than half of each run; replay a finding
# alone to get them back.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}
build-fuzz/corvessa_fuzz -max_total_time="$seconds" -max_len=100000 -timeout=10 \
    -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 "$@" \
    build-fuzz/corpus tests/fuzz/corpus
# While fuzzing, the JSON round trip checks one input in 4096; here it checks every one.
echo "Replaying the corpus with every check"
find tests/fuzz/corpus build-fuzz/corpus -type f -print0 |
    CORVESSA_FUZZ_JSON_EVERY=1 xargs -0 -r build-fuzz/corvessa_fuzz -timeout=60 \
        -artifact_prefix=build-fuzz/findings/ >build-fuzz/replay.log 2>&1 ||
    { tail -40 build-fuzz/replay.log; exit 1; }
