#!/usr/bin/env bash
# Renders app/icons/corvessa.svg into the committed icon files: the Windows icon
# app/icons/corvessa.ico and the hicolor PNGs for Linux. Needs rsvg-convert (librsvg2-bin)
# and icotool (icoutils); the build itself needs neither, as the results are committed.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in rsvg-convert icotool; do
    command -v "$tool" >/dev/null || {
        echo "make-icons.sh: $tool is missing (apt-get install librsvg2-bin icoutils)" >&2
        exit 1
    }
done

icons=app/icons
svg=$icons/corvessa.svg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { rsvg-convert --width "$1" --height "$1" --format png --output "$2" "$svg"; }

# Linux: one PNG per hicolor size, plus the SVG itself as the scalable one.
for n in 16 24 32 48 64 128 256; do
    mkdir -p "$icons/hicolor/${n}x${n}/apps"
    render "$n" "$icons/hicolor/${n}x${n}/apps/corvessa.png"
done

# Windows: 256 stored as PNG, the smaller ones as 32-bit bitmaps with AND masks, largest first.
for n in 256 128 64 48 32 16; do
    render "$n" "$work/$n.png"
done
icotool --create --output="$icons/corvessa.ico" \
    --raw="$work/256.png" \
    --bit-depth=32 "$work/128.png" "$work/64.png" "$work/48.png" "$work/32.png" "$work/16.png"

icotool --list "$icons/corvessa.ico"
