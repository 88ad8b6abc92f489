#!/usr/bin/env bash
# Checks a Debian package of Corvessa: its file list, one version throughout, its desktop
# entry, its AppStream metadata, its man pages, and lintian.
#   scripts/check-package.sh dist/corvessa_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$1
fail() {
    echo "check-package.sh: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Exactly the listed files, under /usr.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/files"
grep -v '^#' packaging/installed-files.txt | sed 's|^|usr/|' | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >"$work/files.diff" ||
    fail "the package's files differ from packaging/installed-files.txt:
$(cat "$work/files.diff")"

# Its dependencies are those dpkg-shlibdeps found for the binaries, and the platform plugins.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* && $depends == *libc6* && $depends == *qt6-qpa-plugins* ]] ||
    fail "Depends lacks the binaries' libraries or the platform plugins: $depends"

# One version: the package's, the file name's, the program's, the metadata's, the changelog's.
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "corvessa_${version}_${arch}.deb" ] || fail "file name $deb for $version"
[ "$("$usr/bin/corvessa-cli" --version)" = "corvessa-cli $version" ] ||
    fail "corvessa-cli --version: $("$usr/bin/corvessa-cli" --version)"
metainfo=$usr/share/metainfo/io.github.corvessa.Corvessa.metainfo.xml
grep -q "<release version=\"$version\" date=\"" "$metainfo" || fail "no release $version in $metainfo"
zcat "$usr/share/doc/corvessa/changelog.gz" | head -1 | grep -q "^corvessa ($version) " ||
    fail "the changelog does not start with $version"

# The desktop entry and the metadata, each alone and together with the icons they name.
out=$(desktop-file-validate "$usr/share/applications/io.github.corvessa.Corvessa.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
for check in "validate --no-net $metainfo" "validate-tree --no-net $work/root"; do
    # shellcheck disable=SC2086
    out=$(appstreamcli $check 2>&1) || fail "appstreamcli $check:
$out"
    ! grep -E '^[EW]: ' <<<"$out" || fail "appstreamcli $check warns:
$out"
done

# The man pages render without a warning.
for page in corvessa corvessa-cli; do
    MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$work/page" 2>"$work/warnings"
    [ ! -s "$work/warnings" ] || fail "man $page: $(cat "$work/warnings")"
    grep -q "^NAME" "$work/page" || fail "man $page renders no NAME"
done

# lintian: no error and no warning (a warning to keep would get an override with its reason).
lintian --fail-on error,warning --display-level '>=warning' "$deb" ||
    fail "lintian reports errors or warnings"
echo "check-package.sh: $deb passed"
