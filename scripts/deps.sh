#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Corvessa need.
# As root it installs them; otherwise it prints the line to run and fails if any is missing.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
    fonts-dejavu-core fonts-vlgothic
    xvfb xauth openbox xdotool x11-utils qt6-gtk-platformtheme dbus-daemon
    clang libclang-rt-14-dev
    binutils-mingw-w64-x86-64 desktop-file-utils icoutils
    dpkg-dev file appstream lintian man-db bash-completion
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
fi
