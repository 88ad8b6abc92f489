#!/usr/bin/env bash
# Writes the fuzzer's seed images into tests/fuzz/corpus (built with clang into build-fuzz/).
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang CXX=clang++ cmake -S tests/fuzz -B build-fuzz >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target corvessa_fuzz_seeds
build-fuzz/corvessa_fuzz_seeds tests/fuzz/corpus
