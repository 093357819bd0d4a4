#!/usr/bin/env bash
# The suite's main job for a newcomer: build the optimised tree, show what it
# holds, and run kovdir on a small demo tree made under the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
echo "Programs built in build/release:"
find build/release -maxdepth 2 -type f -executable \( -name kovdir -o -name kovhub -o -name kovgc -o -name nib -o -name kovnet \) -printf '  %p\n'

kovdir=$PWD/build/release/kovdir/kovdir
demo=$PWD/build/release/kovdir-demo
rm -rf "$demo"
mkdir -p "$demo/docs" "$demo/src/net" "$demo/src/ui"
make_file() {  # path size date
  head -c "$2" /dev/zero | tr '\0' 'x' >"$demo/$1"
  touch -d "$3" "$demo/$1"
}
make_file README.TXT 1200 "2024-03-01 09:15"
make_file NOTES.TXT 310 "2024-03-09 17:42"
make_file docs/GUIDE.TXT 8400 "2024-02-11 11:03"
make_file docs/CHANGES.TXT 2048 "2024-03-08 16:20"
make_file src/main.cpp 930 "2024-03-10 08:05"
make_file src/net/link.cpp 12500 "2024-03-07 14:31"
make_file src/net/link.h 1400 "2024-03-07 14:31"
make_file src/ui/window.cpp 6100 "2024-03-02 10:10"
make_file src/ui/BUILD.OBJ 40960 "2024-03-10 08:06"

run_kovdir() {
  echo
  echo "\$ kovdir $*"
  (cd "$demo" && "$kovdir" "$@")
}
echo
echo "kovdir demo in $demo"
run_kovdir
run_kovdir 'src\...\*.*' '/EXCLUDE=*.OBJ' '/SORT=(SIZE_USED=D,NAME)'
run_kovdir '...\*.TXT' /BRIEF /NOHEADER /TRAILER /NOFREE
run_kovdir '...\*.(cpp,h)' /B /NOFREE
