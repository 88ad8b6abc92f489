#!/usr/bin/env bash
# Makes the Debian package dist/corvessa_<version>_<arch>.deb: a Release build into
# build-release/ (or the folder given as $1), the fast test suite in it, CPack's DEB generator,
# and the package's checks (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-release}
bash scripts/deps.sh

# Debian's own build flags, hardening included (fortify, stack protector, relro, bindnow, PIE).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS="OWNER_READ;OWNER_WRITE;OWNER_EXECUTE;GROUP_READ;GROUP_EXECUTE;WORLD_READ;WORLD_EXECUTE"
cmake --build "$dir" -j"$(nproc)"
(cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

rm -rf "$dir/cpack"
(cd "$dir" && cpack -B "$PWD/cpack")
debs=("$dir"/cpack/corvessa_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package.sh: cpack made ${#debs[@]} packages" >&2; exit 1; }
# One package in dist/, so that "apt install ./dist/corvessa_*.deb" names it alone.
mkdir -p dist
rm -f dist/corvessa_*.deb
cp "${debs[0]}" dist/
deb=dist/$(basename "${debs[0]}")
bash scripts/check-package.sh "$deb"
echo "package.sh: made $deb"
