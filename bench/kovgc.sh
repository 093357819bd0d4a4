#!/usr/bin/env bash
# The terminal client's data path against its own core, in one run: the
# scripted host sends 16 MiB of text lines with colour changes over
# 127.0.0.1 to the client with a headless front end and the real 25 ms tick,
# and the same bytes go straight from memory into the same session driver
# (data path, screen model, scrollback, display), connected to no socket.
# Prints both times, MB/s and their ratio (goal: at most 2). The same for a
# UTF-8 host's stream (mixed ASCII and multi-byte text, the same size) to a
# client connected to a UTF-8 host, and the UTF-8 stream's MB/s against the
# ASCII one's through the data path (goal: at least 0.7) and through the core.
# Installs nothing.
# KOVGC_BENCH=path uses a kovgc_bench already built; MIB=n changes the size,
# RUNS=n the runs (the medians count).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -n ${KOVGC_BENCH:-} ]]; then
  bench=$KOVGC_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target kovgc_bench >/dev/null
  bench=$PWD/build/release/bench/kovgc/kovgc_bench
fi
"$bench" "${MIB:-16}" "${RUNS:-3}"
