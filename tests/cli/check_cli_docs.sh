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

# What --help lists: the commands, each as typed ("dump", "patch create"), with its synopsis (the
# second line of its --help) and its options. A command that lists commands of its own, as
# patch does, stands for those.
top_commands() { "$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | uniq; }
sub_commands() { "$cli" "$1" --help | sed -n '/^Commands:/,/^$/p' | sed -n "s/^  corvessa-cli $1 \([a-z][a-z-]*\).*/\1/p"; }
commands() {
    local top sub subs
    for top in $(top_commands); do
        subs=$(sub_commands "$top")
        [ -n "$subs" ] || echo "$top"
        for sub in $subs; do echo "$top $sub"; done
    done
}
# shellcheck disable=SC2086
synopsis() { "$cli" $1 --help | sed -n '2s/^corvessa-cli //p'; }
# shellcheck disable=SC2086
options() { "$cli" $1 --help | sed -n '/^Options:/,/^$/p' | grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,'; }
[ -n "$(top_commands)" ] || { echo "FAIL: no commands in $cli --help" >&2; exit 1; }

check_man() {
    local text command option status
    text=$(MANWIDTH=200 man -l "$file" 2>&1)
    section() { sed -n "/^$1\$/,/^[A-Z]/p" <<<"$text"; }
    while read -r command; do
        grep -qxF "       corvessa-cli $(synopsis "$command")" <<<"$(section SYNOPSIS)" ||
            fail "the man page's SYNOPSIS lacks \"corvessa-cli $(synopsis "$command")\""
        grep -qE "^       $command( |\$)" <<<"$(section COMMANDS)" ||
            fail "the man page's COMMANDS lacks $command"
        for option in $(options "$command"); do
            grep -qE -- "(^|[ ,])$option( |,|\$)" <<<"$(section OPTIONS)" ||
                fail "the man page's OPTIONS lacks $option of $command"
        done
    done < <(commands)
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
    local top command
    # shellcheck disable=SC2046
    offers "corvessa-cli " $(top_commands)
    # shellcheck disable=SC2046
    offers "corvessa-cli -" $(options "")
    for top in $(top_commands); do
        # shellcheck disable=SC2046
        offers "corvessa-cli $top " $(sub_commands "$top")
    done
    while read -r command; do
        # shellcheck disable=SC2046
        offers "corvessa-cli $command -" $(options "$command")
    done < <(commands)
    # File names, in a folder of two ROMs, a changes file, two patches, a text file, a symbol
    # file and a subfolder.
    cd "$(mktemp -d)"
    trap 'rm -rf "$PWD"' EXIT
    touch red.gb blue.gbc changes.json route1.ips route1.bps notes.txt hack.sym
    mkdir saves
    offers_exactly "corvessa-cli dump " blue.gbc red.gb saves
    offers_exactly "corvessa-cli dump --json r" red.gb
    offers_exactly "corvessa-cli dump --map "
    offers_exactly "corvessa-cli dump --map 12 b" blue.gbc
    offers_exactly "corvessa-cli apply red.gb " changes.json saves
    offers_exactly "corvessa-cli apply --dry-run red.gb c" changes.json
    offers_exactly "corvessa-cli apply red.gb changes.json --patch " route1.bps route1.ips saves
    offers_exactly "corvessa-cli chances red.gb "
    offers_exactly "corvessa-cli diff red.gb " blue.gbc red.gb saves
    offers_exactly "corvessa-cli diff red.gb blue.gbc "
    offers_exactly "corvessa-cli diff red.gb --sym-a " hack.sym saves
    offers_exactly "corvessa-cli diff --sym-b hack.sym red.gb " blue.gbc red.gb saves
    offers_exactly "corvessa-cli dump --sym hack.sym " blue.gbc red.gb saves
    offers_exactly "corvessa-cli patch create red.gb n" notes.txt
    offers_exactly "corvessa-cli patch create red.gb blue.gbc " route1.bps route1.ips saves
    offers_exactly "corvessa-cli patch create red.gb blue.gbc x.ips --format " bps ips
    offers_exactly "corvessa-cli patch apply red.gb r" route1.bps route1.ips
    offers_exactly "corvessa-cli patch apply red.gb route1.ips -o n" notes.txt
    offers_exactly "corvessa-cli patch info " route1.bps route1.ips saves
    offers_exactly "corvessa-cli render " blue.gbc red.gb saves
    offers_exactly "corvessa-cli render red.gb "
    offers_exactly "corvessa-cli render red.gb --all " saves
    offers_exactly "corvessa-cli render red.gb 12 --scale "
}

case $mode in
man) check_man ;;
completion) check_completion ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "corvessa-cli's $mode covers every command and option"
