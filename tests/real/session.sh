# What the scripts that drive the real program share; sourced after `name` is set.
# A fresh HOME and runtime folder in a work folder removed at exit, with the program killed
# if it still runs; and the steps to wait for, start and end the window.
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

fail() {
    echo "$name: $*" >&2
    exit 1
}

active() { xdotool getactivewindow 2>/dev/null || true; }

# What was on the screen, for a failure's message: the active window and the program's own.
screen() {
    local w
    echo "active window: $(active) \"$(xdotool getwindowname "$(active)" 2>/dev/null || true)\""
    [ -n "$pid" ] || return 0
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        echo "the program's window $w: \"$(xdotool getwindowname "$w" 2>/dev/null || true)\""
    done
}

# Waits up to 60 seconds for a shell condition: a busy two-core machine has taken over 20
# seconds for a dialog to close.
wait_for() {
    for _ in $(seq 600); do
        eval "$1" && return 0
        sleep 0.1
    done
    fail "gave up waiting for: $2
$(screen)"
}

# A 64 KiB image laid out as US Red: its header (title at 0x134, cartridge type 0x13 at 0x147,
# destination 1 at 0x14A) and its wild pointer table at 0xCEEB, every map at the empty block
# 0xD0DD after the end entry 0xFFFF of map 248.
make_rom() {
    head -c 65536 /dev/zero >"$1"
    printf 'POKEMON RED' | dd of="$1" bs=1 seek=308 conv=notrunc status=none
    printf '\x13' | dd of="$1" bs=1 seek=327 conv=notrunc status=none
    printf '\x01' | dd of="$1" bs=1 seek=330 conv=notrunc status=none
    {
        for _ in $(seq 248); do printf '\xdd\x50'; done
        printf '\xff\xff'
    } | dd of="$1" bs=1 seek=52971 conv=notrunc status=none
}

# Runs a command in the background as the program and waits for its window to be active;
# sets pid and window. A file given at start names the title ("red.gb — Corvessa") at once.
start_window() {
    "$@" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name 'Corvessa$' |
        head -n1) || fail "the window never showed"
    wait_for '[ "$(active)" = "$window" ]' "the window to be active"
}

# Ctrl+X must end the program, with status 0.
end_with_ctrl_x() {
    xdotool key ctrl+x
    wait_for '! kill -0 "$pid" 2>/dev/null' "Ctrl+X to end the program"
    local status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
