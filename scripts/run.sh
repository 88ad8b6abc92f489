#!/usr/bin/env bash
# Installs what is needed, builds, and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh build
exec build/app/corvessa "$@"
