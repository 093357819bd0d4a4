#!/usr/bin/env bash
# Runs every libFuzzer program of the clang tree for the given number of seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
cmake -S . -B build/fuzz -G Ninja -DKOV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target kov_fuzzers
for fuzzer in $(find build/fuzz -type f -executable -name 'fuzz_*'); do
  name=$(basename "$fuzzer")
  corpus=$(find . -path ./build -prune -o -type d -path "*/corpus/$name" -print | head -1)
  echo "== $name ($seconds s, corpus $corpus)"
  scripts/fuzz-run.sh "$fuzzer" "$corpus" "build/fuzz-work/$name" "$seconds"
done
