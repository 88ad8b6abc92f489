#!/usr/bin/env bash
# The real program started as a shell starts it, under `ulimit -f` smaller than the ROM: Ctrl+S
# must show the save's error box, leave the file as it was, and the program must go on and
# end normally at Ctrl+X, not be killed by SIGXFSZ.
# Runs on an X server with a window manager: with-x-server.sh file_size_limit.sh CORVESSA
set -euo pipefail
program=$1
name=file_size_limit.sh
. "$(dirname "$0")/session.sh"
rom=$work/red.gb
make_rom "$rom"
cp "$rom" "$work/original.gb"

# A signal ignored here would be inherited: the program gets SIGXFSZ's default, as from a shell.
start_window env --default-signal=XFSZ bash -c 'ulimit -f 16; exec "$0" "$1"' "$program" "$rom"

xdotool key ctrl+s
wait_for '[ "$(active)" != "$window" ] || ! kill -0 "$pid" 2>/dev/null' "the error box"
kill -0 "$pid" 2>/dev/null || fail "the program died at Save"
box=$(active)
[ "$(xdotool getwindowname "$box")" = "Corvessa" ] || fail "not the error box: $(xdotool getwindowname "$box")"
xdotool key Return
wait_for '[ "$(active)" = "$window" ]' "the error box to close"
cmp -s "$rom" "$work/original.gb" || fail "the file changed"
[ -z "$(find "$work" -maxdepth 1 -name 'red.gb?*')" ] || fail "a temporary file was left"

end_with_ctrl_x
echo "file_size_limit.sh: passed"
