#!/usr/bin/env bash
# Checks that every relative link and image of the README and of the notes in docs/ names a
# file of the source tree, so that moving a page never leaves a dead link behind.
#   check_doc_links.sh SOURCE_DIR
set -euo pipefail
cd "$1"
failures=0
for page in README.md docs/*.md; do
    folder=$(dirname "$page")
    # Markdown links and images: ](target), without a scheme or a fragment of the same page.
    while read -r target; do
        target=${target%%#*}
        [ -n "$target" ] || continue
        [ -e "$folder/$target" ] || {
            echo "FAIL: $page links to $target, which does not exist" >&2
            failures=$((failures + 1))
        }
    done < <(grep -oE '\]\([^)]+\)' "$page" | sed 's/^](\(.*\))$/\1/' | grep -vE '^[a-z]+:')
done
[ "$failures" -eq 0 ] || exit 1
echo "every link of README.md and docs/*.md names a file"
