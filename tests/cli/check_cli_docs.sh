#!/usr/bin/env bash
# Checks that corvessa-cli's man page and bash completion cover every command and option that
# the program's own --help lists, and that the completion offers the right file names.
#   check_cli_docs.sh man CLI PAGE            (PAGE: corvessa-cli.1, as built)
#   check_cli_docs.sh completion CLI SCRIPT   (SCRIPT: the completion, as installed)
set -euo pipefail
mode=$1 cli=$(realpath "$2") file=$(realpath "$3")
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# What --help lists: the commands with their synopses, and each command's options.
synopses() { "$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \(.*[^ ]\)  .*/\1/p'; }
commands() { synopses | cut -d' ' -f1; }
options() { "$cli" "$@" --help | sed -n '/^Options:/,/^$/p' | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,'; }
[ -n "$(commands)" ] || { echo "FAIL: no commands in $cli --help" >&2; exit 1; }

check_man() {
    local text section
    text=$(MANWIDTH=200 man -l "$file" 2>&1)
    section() { sed -n "/^$1\$/,/^[A-Z]/p" <<<"$text"; }
    while read -r synopsis; do
        grep -qxF "       corvessa-cli $synopsis" <<<"$(section SYNOPSIS)" ||
            fail "the man page's SYNOPSIS lacks \"corvessa-cli $synopsis\""
    done < <(synopses)
    for command in $(commands); do
        grep -qE "^       $command( |\$)" <<<"$(section COMMANDS)" ||
            fail "the man page's COMMANDS lacks $command"
        for option in $(options "$command"); do
            grep -qE -- "(^|[ ,])$option( |,|\$)" <<<"$(section OPTIONS)" ||
                fail "the man page's OPTIONS lacks $option of $command"
        done
    done
    for status in 0 1 2; do
        grep -qE "^       $status( |\$)" <<<"$(section 'EXIT STATUS')" ||
            fail "the man page's EXIT STATUS lacks $status"
    done
}

# The words the completion offers for a command line, the cursor at its end, one a line.
complete_line() {
    bash -c 'source /usr/share/bash-completion/bash_completion
        source "$1"
        line=$2
        read -ra COMP_WORDS <<<"$line"
        [[ $line == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE=$line COMP_POINT=${#line}
        _corvessa_cli corvessa-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort' - "$file" "$1"
}

offers() { # line, then the words it must offer
    local line=$1 got
    shift
    got=$(complete_line "$line")
    for word in "$@"; do
        grep -qxF -- "$word" <<<"$got" || fail "\"$line\" does not offer $word (offers: ${got//$'\n'/ })"
    done
}

offers_exactly() { # line, then every word it must offer, sorted
    local line=$1 got want
    shift
    got=$(complete_line "$line" | paste -sd' ')
    want="$*"
    [ "$got" = "$want" ] || fail "\"$line\" offers [$got], not [$want]"
}

check_completion() {
    # shellcheck disable=SC2046
    offers "corvessa-cli " $(commands)
    # shellcheck disable=SC2046
    offers "corvessa-cli -" $(options)
    for command in $(commands); do
        # shellcheck disable=SC2046
        offers "corvessa-cli $command -" $(options "$command")
    done
    # File names, in a folder of two ROMs, a changes file, a text file and a subfolder.
    cd "$(mktemp -d)"
    trap 'rm -rf "$PWD"' EXIT
    touch red.gb blue.gbc changes.json notes.txt
    mkdir saves
    offers_exactly "corvessa-cli dump " blue.gbc red.gb saves
    offers_exactly "corvessa-cli dump --json r" red.gb
    offers_exactly "corvessa-cli dump --map "
    offers_exactly "corvessa-cli dump --map 12 b" blue.gbc
    offers_exactly "corvessa-cli apply red.gb " changes.json saves
    offers_exactly "corvessa-cli apply --dry-run red.gb c" changes.json
    offers_exactly "corvessa-cli chances red.gb "
    offers_exactly "corvessa-cli diff red.gb " blue.gbc red.gb saves
    offers_exactly "corvessa-cli diff red.gb blue.gbc "
}

case $mode in
man) check_man ;;
completion) check_completion ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "corvessa-cli's $mode covers every command and option"
