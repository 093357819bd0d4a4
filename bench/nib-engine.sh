#!/usr/bin/env bash
# The editor's text model, in one run:
#   speed: typing 1,000,000 characters and backspacing them away, moving from
#          the top of a 1,000,000-line buffer to the bottom and back, splitting
#          and joining every line; each at 100,000 and at 1,000,000, with the
#          ratio of the two (10 means linear);
#   memory: a file of a million 40-character lines loaded as a buffer: bytes
#          per line in the record pool and in the process, beside vim's
#          resident size on the same file (and on an empty one).
# Installs nothing: without vim or /usr/bin/time that column is skipped.
# NIB_ENGINE_BENCH=path uses a nib_engine_bench already built; RUNS=n changes
# the runs per size (the medians count).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$PWD/build/bench
mkdir -p "$work"

if [[ -n ${NIB_ENGINE_BENCH:-} ]]; then
  bench=$NIB_ENGINE_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target nib_engine_bench >/dev/null
  bench=$PWD/build/release/bench/nib/nib_engine_bench
fi

"$bench" 100000 1000000 "${RUNS:-3}"

text=$work/lines-1m-40.txt
if [[ ! -f $text ]]; then
  awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "%040d\n", i }' >"$text.tmp" && mv "$text.tmp" "$text"
fi
echo
echo "a million 40-character lines ($(wc -c <"$text") bytes):"
"$bench" memory "$text" | awk '{ printf "  nib engine  %-24s %s\n", $1, $2 }'
if [[ -x /usr/bin/time ]] && command -v vim >/dev/null; then
  peak() { /usr/bin/time -v vim -u NONE -N -es -c 'q!' "$1" 2>&1 >/dev/null </dev/null |
           awk -F': ' '/Maximum resident set size/ { print $2 }'; }
  full=$(peak "$text")
  empty=$(peak /dev/null)
  echo "  vim         peak_rss_kib             $full (empty file: $empty)"
  awk -v f="$full" -v e="$empty" 'BEGIN { printf "  vim         process_bytes_per_line   %.1f\n", (f - e) * 1024 / 1000000 }'
else
  echo "  vim or /usr/bin/time missing: no comparison"
fi
