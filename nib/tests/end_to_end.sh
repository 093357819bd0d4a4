#!/bin/sh
# nib as a child process on a private X server: it opens a file named on its
# command line, takes typed keys, and EXIT writes the file with its backup
# and prints the report on standard output. Skipped (77), saying why,
# without Xvfb and xdotool. Run by CTest: end_to_end.sh NIB-PROGRAM SCRATCH-DIR.
set -eu
nib=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing (make deps installs it)"; exit 77; }
done

# A folder of this run's own: runs side by side do not share one.
mkdir -p "$2"
scratch=$(mktemp -d "$2/nib-end-to-end.XXXXXX")
mkdir -p "$scratch/work" "$scratch/home"
chmod 700 "$scratch/home"
export XDG_CONFIG_HOME="$scratch/home" XDG_DATA_HOME="$scratch/home" XDG_CONFIG_DIRS="$scratch/home"
export XDG_RUNTIME_DIR="$scratch/home"
unset NIBCMD WAYLAND_DISPLAY
printf 'old line\n' >"$scratch/work/doc.txt"

xvfb_pid=
nib_pid=
cleanup() {
  [ -n "$nib_pid" ] && kill "$nib_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  cd / && rm -rf "$scratch"
}
trap cleanup EXIT

# The server names a free display itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb_pid=$!
tries=0
while [ ! -s "$scratch/display" ]; do
  tries=$((tries + 1)); [ $tries -lt 300 ] || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY

cd "$scratch/work"
# Qt's D-Bus connection keeps a buffer to the end, which a leak check
# would report as the program's own. Under ThreadSanitizer the program's
# reports are sorted below: only races of the suite's own code fail (Qt's
# own synchronisation is seen, not suppressed, so that it orders our code
# on both sides of a hand-over).
ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=exitcode=0 QT_QPA_PLATFORM=xcb "$nib" /INIT=none/NOJOU doc.txt \
  >"$scratch/report" 2>"$scratch/errors" &
nib_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --class nib | head -n 1) || { echo "no nib window" >&2; cat "$scratch/errors" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.5
xdotool type --delay 30 'new '
xdotool key --delay 30 F7
xdotool type --delay 30 'EXIT'
xdotool key Return

tries=0
while kill -0 "$nib_pid" 2>/dev/null; do
  tries=$((tries + 1)); [ $tries -lt 200 ] || { echo "nib did not exit" >&2; exit 1; }
  sleep 0.1
done
wait "$nib_pid" || { echo "nib failed" >&2; cat "$scratch/errors" >&2; exit 1; }
nib_pid=

status=0
own_races=$(awk -f "$(dirname "$0")/../../cmake/sanitizers/tsan_own_races.awk" "$scratch/errors") ||
  { echo "ThreadSanitizer: $own_races" >&2; status=1; }
[ "$(cat doc.txt)" = "new old line" ] || { echo "doc.txt holds: $(cat doc.txt)" >&2; status=1; }
[ "$(cat doc.BAK)" = "old line" ] || { echo "doc.BAK holds: $(cat doc.BAK)" >&2; status=1; }
grep -q '^doc.txt 1 record$' "$scratch/report" || { echo "report: $(cat "$scratch/report")" >&2; status=1; }
exit $status
