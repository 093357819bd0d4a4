#!/usr/bin/env bash
# The client's data path (the loop the tick runs) with its screen model
# against libvterm on a 64 MiB VT100 stream and a 64 MiB plain text stream,
# fed in 4 KiB chunks, in one run: MB/s of each and their ratio (goal: at
# least 10), best of three runs each. Installs nothing: without
# libvterm-dev the client is measured alone.
# VT100_BENCH=path uses a vt100_bench already built; MIB=n changes the size.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -n ${VT100_BENCH:-} ]]; then
  bench=$VT100_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target vt100_bench >/dev/null
  bench=$PWD/build/release/bench/vt100/vt100_bench
fi
echo "VT100 benchmark, 4 KiB chunks"
"$bench" "${MIB:-64}"
