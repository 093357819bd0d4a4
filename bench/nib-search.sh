#!/usr/bin/env bash
# The editor's search functions against peers, in one run on one generated
# text (lines of about 46 characters, each with one "foo"; one line near the
# end holds "needle"; NIB_SEARCH_MIB sets its size, 100 by default):
#   substitute foo by bar and write   nib vs sed s/foo/bar/g >file    goal <= 1.5 x sed
#   plain search near the end         nib FIND vs grep -c (captured)  goal <= 2 x grep
#   pattern search near the end       nib pattern vs grep -icE        goal <= 3 x grep -E
# nib's figures include opening the file, as the peers' include reading it;
# its substitute includes the write (temporary file, fsync, backup). The
# substituted file is compared with sed's. Times are medians of RUNS runs (3).
# NIB_SEARCH_BENCH=path uses a nib_search_bench already built.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$PWD/build/bench/nib-search
mkdir -p "$work"
mib=${NIB_SEARCH_MIB:-100}
runs=${RUNS:-3}

if [[ -n ${NIB_SEARCH_BENCH:-} ]]; then
  bench=$NIB_SEARCH_BENCH
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target nib_search_bench >/dev/null
  bench=$PWD/build/release/bench/nib/nib_search_bench
fi

text=$work/text-$mib.txt
if [[ ! -f $text ]]; then
  lines=$((mib * 1024 * 1024 / 46))
  awk -v n="$lines" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i == n - 10) print "the last 00042 needle of the haystack ends here"
      printf "the quick foo jumps over the lazy dog %07d\n", i
    }
  }' >"$text.tmp" && mv "$text.tmp" "$text"
fi
echo "file: $(wc -c <"$text") bytes, $(wc -l <"$text") lines"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() { # command... : wall seconds of one run, its output captured in a file
  local t0 t1
  t0=$(date +%s.%N); "$@" >"$work/peer.out" 2>/dev/null </dev/null; t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", b - a }'
}
peerTime() { for _ in $(seq "$runs"); do seconds "$@"; done | median; }
# nib's own figure (first field of its output); the temporary output files
# of the search runs are removed.
nibTime() {
  for _ in $(seq "$runs"); do
    "$bench" "$@" | awk '{ print $1 }'
    rm -f "$work"/*.0[0-9][0-9]
  done | median
}

copy=$work/copy.txt
sub_nib=$(for _ in $(seq "$runs"); do
  cp "$text" "$copy"
  "$bench" substitute "$copy" foo bar | awk '{ print $1 }'
done | median)
sub_sed=$(peerTime sed s/foo/bar/g "$text")
if ! cmp -s "$copy" "$work/peer.out"; then
  echo "nib's substituted file differs from sed's" >&2
  exit 1
fi
rm -f "$copy" "$work/copy.BAK"

find_nib=$(nibTime find "$text" needle)
find_grep=$(peerTime grep -c needle "$text")
pattern_nib=$(nibTime pattern "$text" '%D{5} ne+dle')
pattern_grep=$(peerTime grep -icE '[0-9]{5} ne+dle' "$text")
rm -f "$work/peer.out"

awk -v sn="$sub_nib" -v ss="$sub_sed" -v fn="$find_nib" -v fg="$find_grep" -v pn="$pattern_nib" -v pg="$pattern_grep" 'BEGIN {
  printf "%-28s %10s %10s %8s\n", "operation", "nib s", "peer s", "ratio"
  printf "%-28s %10.4f %10.4f %8.2f   (goal <= 1.5, sed)\n", "substitute all and write", sn, ss, sn / ss
  printf "%-28s %10.4f %10.4f %8.2f   (goal <= 2, grep -c)\n", "plain search near the end", fn, fg, fn / fg
  printf "%-28s %10.4f %10.4f %8.2f   (goal <= 3, grep -icE)\n", "pattern search near the end", pn, pg, pn / pg
}'
