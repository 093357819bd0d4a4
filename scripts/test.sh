#!/usr/bin/env bash
# Builds the fuzz tree (clang-19) when clang is there, the sanitizer tree
# (g++) and the Debian packages (build/packages/), and runs every test
# through CTest. The fuzzers run briefly as tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

fuzz_dir=""
if command -v clang++-19 >/dev/null; then
  fuzz_dir=$PWD/build/fuzz
  cmake -S . -B build/fuzz -G Ninja -DKOV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-19 >/dev/null
  cmake --build build/fuzz -j "$jobs" --target kov_fuzzers
fi

cmake -S . -B build/test -G Ninja -DKOV_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug \
  -DKOV_FUZZ_BIN_DIR="$fuzz_dir" >/dev/null
cmake --build build/test -j "$jobs"
# The packages of the optimised programs, built with every core before the
# tests rather than beside them; the test "packages" builds them again from
# this tree and checks them.
scripts/package.sh >/dev/null
cd build/test
ctest --output-on-failure -j "$jobs" --timeout 300
