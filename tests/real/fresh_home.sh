#!/usr/bin/env bash
# The real program on a fresh HOME, driven by real keys as a user would: File > Open with a
# typed name and Enter, Ctrl+S at once, File > Open cancelled, then Ctrl+X. Each key must do
# its work at the first press, the program must end, and HOME must still be empty.
# Runs on an X server with a window manager and a session bus, as a desktop session has them:
# with-x-server.sh dbus-run-session -- fresh_home.sh CORVESSA
set -euo pipefail
program=$1
name=fresh_home.sh
. "$(dirname "$0")/session.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run it inside dbus-run-session"
# What the bus starts for the program sees the fresh HOME too.
dbus-update-activation-environment HOME XDG_RUNTIME_DIR
mkdir "$work/roms"
rom=$work/roms/red.gb
make_rom "$rom"

start_window "$program"

xdotool key ctrl+o
wait_for '[ "$(xdotool getwindowname "$(active)" 2>/dev/null)" = "Open — Corvessa" ]' "the open dialog"
xdotool type --delay 20 "$rom"
xdotool key Return
wait_for '[ "$(active)" = "$window" ]' "the open dialog to close"

# Save writes a new file over the old one.
inode=$(stat -c %i "$rom")
xdotool key ctrl+s
wait_for '[ "$(stat -c %i "$rom")" != "$inode" ]' "Ctrl+S to save (the first key after Open)"

xdotool key ctrl+o
wait_for '[ "$(xdotool getwindowname "$(active)" 2>/dev/null)" = "Open — Corvessa" ]' "the open dialog, again"
xdotool key Escape
wait_for '[ "$(active)" = "$window" ]' "the cancelled dialog to close"

end_with_ctrl_x

left=$(find "$HOME" -mindepth 1)
[ -z "$left" ] || fail "the program left files in HOME:
$left"
echo "fresh_home.sh: passed"
