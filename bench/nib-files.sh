#!/usr/bin/env bash
# The editor's files against peers, in one run on one generated text file
# (lines of 40 characters; NIB_FILES_MIB sets its size, 1024 by default):
#   open to the first screen   nib vs vim -u NONE -N -es -c 'q!'   goal ≤ 1 % of vim's time, RSS ≤ 10 MiB
#   bottom of the file         nib vs the same vim run              goal ≤ 0.5 × vim's time, RSS ≤ 1.35 × vim's
#   write the whole buffer     nib vs dd bs=1M conv=fsync           goal ≤ 1.2 × dd
#                              (the buffer read first; both writes end with fsync)
# Times are medians of RUNS runs (3); resident sizes come from /usr/bin/time.
# NIB_FILES_BENCH=path uses a nib_files_bench already built.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$PWD/build/bench/nib-files
mkdir -p "$work"
mib=${NIB_FILES_MIB:-1024}
runs=${RUNS:-3}

if [[ -n ${NIB_FILES_BENCH:-} ]]; then
  bench=$NIB_FILES_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target nib_files_bench >/dev/null
  bench=$PWD/build/release/bench/nib/nib_files_bench
fi

text=$work/text-$mib.txt
if [[ ! -f $text ]]; then
  lines=$((mib * 1024 * 1024 / 41))
  awk -v n="$lines" 'BEGIN { for (i = 0; i < n; i++) printf "%040d\n", i }' >"$text.tmp" && mv "$text.tmp" "$text"
fi
echo "file: $(wc -c <"$text") bytes ($mib MiB of 40-character lines)"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { # command... : wall seconds of one run
  local t0 t1
  t0=$(date +%s.%N); "$@" >/dev/null 2>&1 </dev/null; t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
rss() { /usr/bin/time -v "$@" 2>&1 >/dev/null </dev/null | awk -F': ' '/Maximum resident set size/ { print $2 }'; }

nibTime() { for _ in $(seq "$runs"); do "$bench" "$1" "$2"; done | median; }
peerTime() { for _ in $(seq "$runs"); do seconds "$@"; done | median; }

open_nib=$(nibTime open "$text")
bottom_nib=$(nibTime bottom "$text")
vim_time=$(peerTime vim -u NONE -N -es -c 'q!' "$text")
open_rss=$(rss "$bench" open "$text")
bottom_rss=$(rss "$bench" bottom "$text")
vim_rss=$(rss vim -u NONE -N -es -c 'q!' "$text")

copy=$work/copy.txt
cp "$text" "$copy"
write_nib=$(for _ in $(seq "$runs"); do cp "$text" "$copy"; "$bench" write "$copy"; done | median)
rm -f "$work/copy.BAK"
dd_time=$(peerTime dd if="$text" of="$work/dd-target.txt" bs=1M conv=fsync status=none)
rm -f "$copy" "$work/copy.BAK" "$work/dd-target.txt"

awk -v on="$open_nib" -v bn="$bottom_nib" -v v="$vim_time" -v orss="$open_rss" -v brss="$bottom_rss" \
    -v vrss="$vim_rss" -v w="$write_nib" -v c="$dd_time" 'BEGIN {
  printf "%-22s %12s %12s %10s %14s %14s\n", "operation", "nib s", "peer s", "ratio", "nib RSS KiB", "peer RSS KiB"
  printf "%-22s %12.4f %12.4f %9.2f%% %14d %14d   (goal <= 1%%, <= 10240 KiB)\n", "open, first screen", on, v, 100 * on / v, orss, vrss
  printf "%-22s %12.4f %12.4f %10.2f %14d %14d   (goal <= 0.5, RSS <= 1.35 x)\n", "bottom of file", bn, v, bn / v, brss, vrss
  printf "%-22s %12.4f %12.4f %10.2f %14s %14s   (goal <= 1.2, peer dd conv=fsync)\n", "write whole buffer", w, c, w / c, "-", "-"
}'
