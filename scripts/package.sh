#!/usr/bin/env bash
# The Debian packages of the four programs (kovgc, kovhub with kovnet, nib,
# kovdir), built by CPack from the optimised tree, installed under /usr.
# Usage: scripts/package.sh [OUTPUT-FOLDER]   (default build/packages)
set -euo pipefail
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-build/packages}")
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/release -j "$(nproc)" --target kovgc kovhub kovnet nib kovdir
rm -rf "$output"
mkdir -p "$output"
# CPack stages each package under the folder it is given; only the
# packages are kept.
(cd build/release && cpack -G DEB -B "$output/staging" >/dev/null)
mv "$output"/staging/*.deb "$output"/
rm -rf "$output/staging"
ls "$output"/*.deb
