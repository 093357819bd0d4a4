#!/usr/bin/env bash
# Builds the optimised tree and opens nib on a scratch copy of a sample text
# under the build folder, when there is a display to open it on; edits are
# saved to that copy (EXIT writes it, QUIT leaves it as it was).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target nib

demo=$PWD/build/release/nib-demo
rm -rf "$demo"
mkdir -p "$demo"
cp nib/samples/keypad.txt "$demo/KEYPAD.TXT"

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so nib cannot open its window."
  echo "Run it where there is one, or under Xvfb:"
  echo "  xvfb-run -a build/release/nib/nib $demo/KEYPAD.TXT"
  exit 0
fi
echo "Opening nib on a scratch copy: $demo/KEYPAD.TXT"
echo "(F7 then EXIT writes your changes to that copy; F7 then QUIT leaves it alone.)"
cd "$demo"
exec "$OLDPWD/build/release/nib/nib" KEYPAD.TXT
