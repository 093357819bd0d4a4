#!/usr/bin/env bash
# File transfer through the terminal client: a 16 MiB binary file uploaded
# to and downloaded from the scripted host over 127.0.0.1 with the real
# 25 ms tick. Prints MB/s, the share of time between ticks, and the ratio to
# the same link bytes sent raw over loopback. Installs nothing.
# KOVGC_TRANSFER_BENCH=path uses a build already made; MIB=n changes the size.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -n ${KOVGC_TRANSFER_BENCH:-} ]]; then
  bench=$KOVGC_TRANSFER_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target kovgc_transfer_bench >/dev/null
  bench=$PWD/build/release/bench/kovgc/kovgc_transfer_bench
fi
"$bench" "${MIB:-16}"
