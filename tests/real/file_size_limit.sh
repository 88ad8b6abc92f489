#!/usr/bin/env bash
# The real program started as a shell starts it, under `ulimit -f` smaller than the ROM: Ctrl+S
# must show the save's error box, leave the file as it was, and the program must go on and
# end normally at Ctrl+X, not be killed by SIGXFSZ.
# Runs on an X server with a window manager: with-x-server.sh file_size_limit.sh CORVESSA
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
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
rom=$work/red.gb
head -c 65536 /dev/zero >"$rom"
printf 'R' | dd of="$rom" bs=1 seek=316 conv=notrunc status=none
cp "$rom" "$work/original.gb"

fail() {
    echo "file_size_limit.sh: $*" >&2
    exit 1
}
wait_for() {
    for _ in $(seq 200); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "gave up waiting for: $2"
}
active() { xdotool getactivewindow 2>/dev/null || true; }

# A signal ignored here would be inherited: the program gets SIGXFSZ's default, as from a shell.
env --default-signal=XFSZ bash -c 'ulimit -f 16; exec "$0" "$1"' "$program" "$rom" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '^Corvessa$' | head -n1) ||
    fail "the window never showed"
wait_for '[ "$(active)" = "$window" ]' "the window to be active"

xdotool key ctrl+s
wait_for '[ "$(active)" != "$window" ] || ! kill -0 "$pid" 2>/dev/null' "the error box"
kill -0 "$pid" 2>/dev/null || fail "the program died at Save"
box=$(active)
[ "$(xdotool getwindowname "$box")" = "Corvessa" ] || fail "not the error box: $(xdotool getwindowname "$box")"
xdotool key Return
wait_for '[ "$(active)" = "$window" ]' "the error box to close"
cmp -s "$rom" "$work/original.gb" || fail "the file changed"
[ -z "$(find "$work" -maxdepth 1 -name 'red.gb?*')" ] || fail "a temporary file was left"

xdotool key ctrl+x
wait_for '! kill -0 "$pid" 2>/dev/null' "Ctrl+X to end the program"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "file_size_limit.sh: passed"
