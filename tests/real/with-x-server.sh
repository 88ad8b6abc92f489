#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with the openbox window manager, as a
# user's desktop would run the program: with-x-server.sh COMMAND [ARGS...]
# It takes a free display number, and stops both servers however the command ends.
set -euo pipefail
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "with-x-server.sh: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb=
wm=
cleanup() {
    stop_servers
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number to the descriptor given; openbox is
# ready once it has set its check window on the root. Tests that run side by side start and
# stop servers at the same moment, and now and then a new server's display cannot be opened:
# such a start is tried again, on a fresh server.
start_servers() {
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || return 1
        sleep 0.1
    done
    [ -s "$work/display" ] || return 1
    export DISPLAY=":$(head -n1 "$work/display")"
    unset WAYLAND_DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$wm" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

stop_servers() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    wm=
    xvfb=
}

for attempt in 1 2 3; do
    start_servers && break
    echo "with-x-server.sh: the X server or openbox did not start (try $attempt of 3)" >&2
    cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null || true
    stop_servers
    [ "$attempt" -lt 3 ] || exit 1
    sleep 1
done

status=0
"$@" || status=$?
exit "$status"
