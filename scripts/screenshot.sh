#!/usr/bin/env bash
# Retakes docs/screenshot.png, docs/screenshot-fishing.png, docs/screenshot-find.png,
# docs/screenshot-japanese.png, docs/screenshot-map.png and the window under 12- and 16-point desktop fonts: the real
# window under Xvfb, a fixture ROM opened, a map shown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target corvessa_screenshot -j"$(nproc)"
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot docs/screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot \
    docs/screenshot-fishing.png fishing
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot \
    docs/screenshot-find.png find
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot \
    docs/screenshot-japanese.png japanese
xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot \
    docs/screenshot-map.png map
for points in 12 16; do
    xvfb-run -a -s "-screen 0 1024x768x24" build/tests/ui/corvessa_screenshot \
        "docs/screenshot-${points}pt.png" "$points"
done
echo "wrote docs/screenshot.png, docs/screenshot-fishing.png, docs/screenshot-find.png," \
    "docs/screenshot-japanese.png, docs/screenshot-map.png, docs/screenshot-12pt.png and docs/screenshot-16pt.png"
