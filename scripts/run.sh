#!/usr/bin/env bash
# The suite's main job for a newcomer: build the optimised tree and show what it holds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
echo "Programs built in build/release:"
find build/release -maxdepth 2 -type f -executable \( -name kovdir -o -name kovhub -o -name kovgc -o -name nib -o -name kovnet \) -printf '  %p\n'
