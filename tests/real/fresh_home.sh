#!/usr/bin/env bash
# The real program on a fresh HOME, driven by real keys as a user would: File > Open with a
# typed name and Enter, Ctrl+S at once, File > Open cancelled, then Ctrl+X. Each key must do
# its work at the first press, the program must end, and HOME must still be empty.
# Runs on an X server with a window manager: with-x-server.sh fresh_home.sh CORVESSA
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
export XDG_RUNTIME_DIR=$work/runtime
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
mkdir "$work/roms"
rom=$work/roms/red.gb
head -c 65536 /dev/zero >"$rom"
printf 'R' | dd of="$rom" bs=1 seek=316 conv=notrunc status=none

fail() {
    echo "fresh_home.sh: $*" >&2
    exit 1
}
# Waits up to 20 seconds for a shell condition.
wait_for() {
    for _ in $(seq 200); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "gave up waiting for: $2"
}
active() { xdotool getactivewindow 2>/dev/null || true; }

"$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Corvessa$' | head -n1) ||
    fail "the window never showed"
wait_for '[ "$(active)" = "$window" ]' "the window to be active"

xdotool key ctrl+o
wait_for '[ "$(active)" != "$window" ]' "the open dialog"
xdotool type --delay 20 "$rom"
xdotool key Return
wait_for '[ "$(active)" = "$window" ]' "the open dialog to close"

# Save writes a new file over the old one.
inode=$(stat -c %i "$rom")
xdotool key ctrl+s
wait_for '[ "$(stat -c %i "$rom")" != "$inode" ]' "Ctrl+S to save (the first key after Open)"

xdotool key ctrl+o
wait_for '[ "$(active)" != "$window" ]' "the open dialog, again"
xdotool key Escape
wait_for '[ "$(active)" = "$window" ]' "the cancelled dialog to close"

xdotool key ctrl+x
wait_for '! kill -0 "$pid" 2>/dev/null' "Ctrl+X to end the program"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"

left=$(find "$HOME" -mindepth 1)
[ -z "$left" ] || fail "the program left files in HOME:
$left"
echo "fresh_home.sh: passed"
