#!/usr/bin/env bash
# A screenshot of nib under Xvfb, for looking at it: text typed through X
# key events, the "Go to line:" prompt open and a message on the bottom row.
# Writes build/nib-screenshot.png. Needs: scripts/install-deps.sh --screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ${1:-} != --inside ]]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j "$(nproc)" --target nib
  exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' "$0" --inside
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
openbox >/dev/null 2>&1 &
wm=$!
build/release/nib/nib &
nib=$!
trap 'kill $nib $wm 2>/dev/null; rm -rf "$runtime"' EXIT
# Wait (at most ten seconds) for the window to be mapped.
window=""
for _ in $(seq 100); do
  window=$(xdotool search --pid $nib 2>/dev/null | tail -1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || { echo "nib's window did not appear" >&2; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool type --delay 15 "The keypad editor nib, typed through X key events."
xdotool key Return
xdotool type --delay 15 "GOLD is F1 or Num Lock; GOLD ^G asks for a line number."
xdotool key Return
# GOLD ^G opens "Go to line:"; Up on its first history line gives a message.
xdotool key F1 ctrl+g
xdotool type --delay 15 "12"
xdotool key Up
sleep 1
import -window root build/nib-screenshot.png
echo "Wrote build/nib-screenshot.png"
