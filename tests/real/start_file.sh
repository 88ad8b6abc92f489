#!/usr/bin/env bash
# The real program given a file on its command line, as the desktop entry's "Exec=corvessa %f"
# starts it: a good file opens, named in the title (Ctrl+S then saves it), options and a second
# file are ignored; a file that cannot be read shows the error box over the window, which Enter
# closes, and the window goes on with no file.
# Runs on an X server with a window manager: with-x-server.sh start_file.sh CORVESSA
set -euo pipefail
program=$1
name=start_file.sh
. "$(dirname "$0")/session.sh"
rom=$work/red.gb
make_rom "$rom"

start_window "$program" --no-such-option "$rom" "$work/second.gb"
# The window manager shows the file's name, with no modified mark.
wait_for '[ "$(xdotool getwindowname "$window")" = "red.gb — Corvessa" ]' "the file in the title"
inode=$(stat -c %i "$rom")
xdotool key ctrl+s
wait_for '[ "$(stat -c %i "$rom")" != "$inode" ]' "Ctrl+S to save the file given at start"
end_with_ctrl_x

shown() { xdotool search --onlyvisible --pid "$pid" --name '^Corvessa$' 2>/dev/null || true; }
visible() { shown | wc -l; }
"$program" "$work/missing.gb" &
pid=$!
wait_for '[ "$(visible)" -eq 2 ]' "the window and the error box"
wait_for 'shown | grep -qx "$(active)"' "the error box to be active"
xdotool key Return
wait_for '[ "$(visible)" -eq 1 ]' "Enter to close the error box"
window=$(xdotool search --onlyvisible --pid "$pid" --name '^Corvessa$')
wait_for '[ "$(active)" = "$window" ]' "the window to be active"
xdotool key ctrl+s # no file: Save does nothing
end_with_ctrl_x
[ ! -e "$work/missing.gb" ] || fail "Save wrote the file that could not be opened"
echo "start_file.sh: passed"
