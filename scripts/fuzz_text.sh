#!/usr/bin/env bash
# Builds the fuzz targets of the text readers with clang into build-fuzz-text/ and runs each on
# its committed seeds: the symbol file, the changes file and the settings string.
#   scripts/fuzz_text.sh [SECONDS] [libFuzzer options...]     (SECONDS each, 30 by default)
# New inputs go to build-fuzz-text/corpus/NAME, a finding to build-fuzz-text/findings/; a
# finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=(symbols changes settings)
CC=clang CXX=clang++ cmake -S tests/fuzz_text -B build-fuzz-text >/dev/null
cmake --build build-fuzz-text -j"$(nproc)" --target "${targets[@]/#/corvessa_fuzz_}"
mkdir -p build-fuzz-text/findings
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}
for name in "${targets[@]}"; do
    mkdir -p "build-fuzz-text/corpus/$name"
    echo "Fuzzing the $name reader for $seconds seconds"
    "build-fuzz-text/corvessa_fuzz_$name" -max_total_time="$seconds" -max_len=20000 -timeout=10 \
        -artifact_prefix=build-fuzz-text/findings/ -print_final_stats=1 "$@" \
        "build-fuzz-text/corpus/$name" "tests/fuzz_text/corpus/$name"
done
