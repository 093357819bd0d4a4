#!/usr/bin/env bash
# compare.sh [BASELINE] BENCH [ARGS...]: a benchmark of the working tree
# against the same benchmark of BASELINE (a commit, `main` by default), on
# this machine, in one run.
#
# BASELINE is checked out in a git worktree of its own under
# build/compare/<commit>/ and built there (release); the working tree is
# built in build/release. Then bench/BENCH.sh (with ARGS) runs ROUNDS times
# (default 3) for each build, alternately, both times pointed at the
# programs of that build through the environment, so that a machine that
# gets busier or quieter weighs on both alike. For every output line that
# holds figures, the line is printed once with the median of each figure
# over the baseline's rounds, once with the working tree's, and once with
# new/baseline for each figure. Only these ratios say what a change did:
# absolute figures move with the machine's load.
#
# The benchmark script itself comes from the working tree, so both builds
# are measured the same way. Environment variables the benchmark knows
# (RUNS, MIB, PARTS, ...) pass through. Each round's output is kept in
# build/compare/runs/.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD

usage() {
  echo "usage: bench/compare.sh [BASELINE] BENCH [ARGS...]   (BENCH: one of $(cd bench && ls ./*.sh | sed 's|^\./||; s|\.sh$||' | grep -vx compare | tr '\n' ' '))" >&2
  exit 2
}
(($# >= 1)) || usage
if [[ -f bench/$1.sh ]]; then
  baseline=main
else
  baseline=$1
  shift
  (($# >= 1)) || usage
fi
bench=$1
shift
[[ -f bench/$bench.sh && $bench != compare ]] || usage
rounds=${ROUNDS:-3}
((rounds >= 3)) || {
  echo "ROUNDS=$rounds: a median needs at least 3 rounds" >&2
  exit 2
}

# Each benchmark's programs: the variable it reads them from, the build
# target and the program's place in a build tree.
declare -A programs=(
  [kovhub]="KOVHUB:kovhub:kovhub/kovhub KOVNET:kovnet:tools/kovnet/kovnet"
  [kovdir]="KOVDIR:kovdir:kovdir/kovdir"
  [kovgc]="KOVGC_BENCH:kovgc_bench:bench/kovgc/kovgc_bench"
  [kovgc-transfer]="KOVGC_TRANSFER_BENCH:kovgc_transfer_bench:bench/kovgc/kovgc_transfer_bench"
  [nib-engine]="NIB_ENGINE_BENCH:nib_engine_bench:bench/nib/nib_engine_bench"
  [nib-files]="NIB_FILES_BENCH:nib_files_bench:bench/nib/nib_files_bench"
  [nib-search]="NIB_SEARCH_BENCH:nib_search_bench:bench/nib/nib_search_bench"
  [vt100]="VT100_BENCH:vt100_bench:bench/vt100/vt100_bench"
)
[[ -n ${programs[$bench]:-} ]] || {
  echo "compare.sh does not know the programs of bench/$bench.sh; add them to its table" >&2
  exit 2
}
read -r -a entries <<<"${programs[$bench]}"
targets=()
for entry in "${entries[@]}"; do
  IFS=: read -r _ target _ <<<"$entry"
  targets+=("$target")
done

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# build SOURCE TREE: the release build of the benchmark's programs.
build() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
  cmake --build "$2" --target "${targets[@]}" >/dev/null
}

commit=$(git rev-parse --verify "$baseline^{commit}")
short=$(git rev-parse --short "$commit")
base_tree=$root/build/compare/$short
if [[ ! -d $base_tree ]]; then
  git worktree add --detach "$base_tree" "$commit" >/dev/null
fi
echo "building $baseline ($short) in $base_tree and the working tree in build/release..." >&2
build "$base_tree" "$base_tree/build/release"
build "$root" "$root/build/release"

runs=$root/build/compare/runs
mkdir -p "$runs"
rm -f "$runs/$bench".*
# run_round SIDE TREE N: one run of the benchmark pointed at TREE's programs.
run_round() {
  local side=$1 tree=$2 n=$3 env=() entry variable path
  shift 3
  for entry in "${entries[@]}"; do
    IFS=: read -r variable _ path <<<"$entry"
    env+=("$variable=$tree/build/release/$path")
  done
  echo "round $n: $side" >&2
  env "${env[@]}" "bench/$bench.sh" "$@" >"$runs/$bench.$side.$n" 2>"$runs/$bench.$side.$n.err" || {
    echo "bench/$bench.sh failed for $side (see $runs/$bench.$side.$n.err)" >&2
    exit 1
  }
}
for ((round = 1; round <= rounds; round++)); do
  # Which build goes first changes every round.
  if ((round % 2)); then
    run_round baseline "$base_tree" "$round" "$@"
    run_round new "$root" "$round" "$@"
  else
    run_round new "$root" "$round" "$@"
    run_round baseline "$base_tree" "$round" "$@"
  fi
done

echo "bench/$bench.sh $*: $baseline ($short) against the working tree, $rounds rounds each, alternately; medians"
python3 - "$runs/$bench" "$rounds" <<'EOF'
import re, statistics, sys

prefix, rounds = sys.argv[1], int(sys.argv[2])
# A figure: not part of a word, nor of a dotted address or version.
number = re.compile(r'(?<![\w.])-?\d+(?:\.\d+)?(?![\w.]*\.\d)')

def lines(side, n):
    with open(f"{prefix}.{side}.{n}") as f:
        return [l.rstrip("\n") for l in f]

def figures(side):
    # Lines by their text with the figures taken out (their shape), in order.
    by_shape, order = {}, []
    for n in range(1, rounds + 1):
        for line in lines(side, n):
            values = [float(v) for v in number.findall(line)]
            if not values:
                continue
            # Padding that follows a figure's width is not part of the shape.
            shape = re.sub(r"\s+", " ", number.sub("#", line))
            if shape not in by_shape:
                by_shape[shape] = []
                order.append((shape, line))
            by_shape[shape].append(values)
    return by_shape, order

def medians(runs):
    width = min(len(r) for r in runs)
    return [statistics.median(r[i] for r in runs) for i in range(width)]

def fill(shape, values, fmt):
    parts = shape.split("#")
    out = parts[0]
    for i, rest in enumerate(parts[1:]):
        out += (fmt(values[i]) if i < len(values) else "#") + rest
    return out

def plain(v):
    return f"{v:.0f}" if abs(v) >= 100 or v == int(v) else f"{v:.3g}"

def both(pair):
    b, n = pair
    if b == n:
        return plain(b)
    ratio = f"{n / b:.2f}" if b else "-"
    return f"{plain(b)} -> {plain(n)} [{ratio}]"

print("figures: baseline -> new [new/baseline]")
base, _ = figures("baseline")
new, order = figures("new")
for shape, _ in order:
    if shape not in base:
        print(f"  (new only) {fill(shape, medians(new[shape]), plain).strip()}")
        continue
    pairs = list(zip(medians(base[shape]), medians(new[shape])))
    print("  " + fill(shape, pairs, both).strip())
EOF
