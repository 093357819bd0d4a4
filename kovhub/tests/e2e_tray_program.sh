#!/bin/sh
# kovhub on a desktop with a notification area (Xvfb with trayer): it shows
# its icon instead of running headless, and SIGTERM ends the icon's event
# loop and the server in order, although the program blocks the signal in
# every thread.
# Usage: e2e_tray_program.sh KOVHUB
# Exit 77 (skipped) when Xvfb, trayer or xdotool is missing.
set -u
program=$(realpath "$1") || exit 1

for tool in Xvfb trayer xdotool; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (make deps installs it)"; exit 77; }
done

base=${KOV_TEST_TMP:-${TMPDIR:-/tmp}}
mkdir -p "$base" && work=$(mktemp -d "$base/kovhub-tray.XXXXXX") || exit 1
xvfb_pid=
trayer_pid=
hub_pid=
stop_all() {
    for pid in $hub_pid $trayer_pid $xvfb_pid; do kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap stop_all EXIT

# The X server names a free display itself: choosing a number first and
# starting the server on it races with other tests' servers.
Xvfb -displayfd 3 -screen 0 800x600x24 -noreset -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
tries=300
while [ ! -s "$work/display" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "FAILED: Xvfb did not start"; exit 1; }
    sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# Settings folders of the test's own; the real display, not a test platform.
for name in XDG_CONFIG_HOME XDG_CONFIG_DIRS XDG_DATA_HOME XDG_RUNTIME_DIR; do
    mkdir -p "$work/xdg/$name" && chmod 700 "$work/xdg/$name"
    export "$name=$work/xdg/$name"
done
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Waits up to 30 s for a command to succeed.
await() {
    tries=300
    until "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
# A process that has ended stays a zombie until waited for.
ended() {
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 0
    [ "$state" = Z ] || [ -z "$state" ]
}
fail() { echo "FAILED: $*"; echo "--- kovhub's standard error:"; cat "$work/errors"; exit 1; }

# trayer maps its panel once it owns the notification area.
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
trayer_pid=$!
await sh -c 'xdotool search --onlyvisible --class trayer >/dev/null 2>&1' || fail "trayer did not start"

mkdir "$work/data"
(cd "$work/data" && exec "$program" --address 127.0.0.1 --port 0) 2>"$work/errors" &
hub_pid=$!
serving() {
    grep -q "serving on 127.0.0.1 port" "$work/errors" && return 0
    ended "$hub_pid" && fail "the server ended at start"
    return 1
}
await serving || fail "the server did not start"
grep -q "running headless" "$work/errors" && fail "ran headless beside a notification area"

kill -TERM "$hub_pid"
await ended "$hub_pid" || fail "SIGTERM did not end the program"
wait "$hub_pid"
status=$?
hub_pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
grep -q "shutting down" "$work/errors" || fail "no orderly shut-down"
echo "passed"
