#!/usr/bin/env bash
# Writes the seed patches of the patch fuzz target into tests/fuzz_patch/corpus/ (or $1).
# The BPS seeds carry zero checksums: the target makes them right before it reads the actions.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-tests/fuzz_patch/corpus}
mkdir -p "$dir"
crcs='\0\0\0\0\0\0\0\0\0\0\0\0'
printf 'PATCH\0\0\020\0\003abcEOF' >"$dir/ips-record"
printf 'PATCH\0\0\040\0\0\0\020\252EOF\0\020\0' >"$dir/ips-run-and-cut"
printf 'PATCH\105\117\105\0\002abEOF' >"$dir/ips-before-eof-offset"
printf 'PATCH\0\0\0\0\001x\0\0\001\0\0\0\003yEOF' >"$dir/ips-two-records"
# SourceRead 2; SourceCopy 3 from +5; TargetRead "xy"; TargetCopy 4 from +5; SourceCopy 2 from
# -8; TargetCopy 2 from -9; with 3 bytes of metadata.
printf "BPS1\210\217\203a=b\204\212\212\205xy\217\212\206\221\207\223$crcs" >"$dir/bps-all-actions"
printf "BPS1\110\200\110\200\200\034\205$crcs" >"$dir/bps-two-byte-numbers"
printf "BPS1\200\206\200\201z\223\200$crcs" >"$dir/bps-target-copy-run"
