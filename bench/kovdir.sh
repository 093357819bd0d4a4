#!/usr/bin/env bash
# kovdir against its peers on the same trees, in one run:
#   tree: 200 directories x 1,000 files (sizes 0-4096): kovdir '<tree>\...\*.*'
#         (sizes and dates) against `ls -lR`, `du -sb` and `find -printf`
#         (goals: at most 1.0x find -printf and 1.3x du -sb), and kovdir's
#         system calls per entry, counted by strace -c when strace is there;
#   flat: one directory of 100,000 files sorted by name: kovdir /SORT=NAME
#         against `ls -l` and `find -printf`.
# Every command runs with TZ=UTC: without TZ, glibc's localtime() looks at
# the zone file again for every time that find prints.
# Prints the median wall and processor times of RUNS runs (after one
# warm-up), the peak memory of one run, and the ratios of kovdir to each peer. Installs the
# bench packages when missing (scripts/install-deps.sh --bench); a peer that
# is still missing is skipped. KOVDIR=path uses a kovdir already built.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-7}
export TZ=UTC
scripts/install-deps.sh --bench
work=$PWD/build/bench

if [[ -n ${KOVDIR:-} ]]; then
  kovdir=$KOVDIR
else
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target kovdir >/dev/null
  kovdir=$PWD/build/release/kovdir/kovdir
fi

# Files of pseudo-random sizes 0..4096 bytes, written by awk (one process for
# all of them). Made once; a marker says the tree is complete.
make_tree() {  # folder directories files-per-directory
  local folder=$1 directories=$2 files=$3
  [[ -f $folder.done ]] && return
  rm -rf "$folder" && mkdir -p "$folder"
  echo "making $folder ($directories x $files files)..." >&2
  awk -v root="$folder" -v dirs="$directories" -v files="$files" 'BEGIN {
    srand(7); pad = sprintf("%4096s", "")
    for (d = 0; d < dirs; d++) {
      dir = (dirs == 1) ? root : sprintf("%s/d%03d", root, d)
      if (dirs > 1) system("mkdir -p " dir)
      for (f = 0; f < files; f++) {
        name = sprintf("%s/file%06d.dat", dir, f)
        printf "%s", substr(pad, 1, int(rand() * 4097)) > name
        close(name)
      }
    }
  }'
  touch "$folder.done"
}

drive_form() { local p=${1//\//\\}; printf 'C:%s' "$p"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure LABEL COMMAND...: sets $seconds (median wall time), $cpu (median
# user + system time, or "-") and $peak (KiB or "-"). The processor time
# stays meaningful on a busy machine, where the wall time mostly waits.
measure() {
  local label=$1; shift
  "$@" >/dev/null 2>&1 || true  # warm-up, and the caches filled alike for all
  local times=() cpus=() i start usage=$work/usage.txt
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    if [[ -x /usr/bin/time ]]; then
      /usr/bin/time -f '%U %S' -o "$usage" "$@" >/dev/null 2>&1 || true
      cpus+=("$(awk '{ printf "%.2f", $1 + $2 }' "$usage")")
    else
      "$@" >/dev/null 2>&1 || true
    fi
    times+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')")
  done
  seconds=$(printf '%s\n' "${times[@]}" | median)
  cpu=-
  peak=-
  if [[ -x /usr/bin/time ]]; then
    cpu=$(printf '%s\n' "${cpus[@]}" | median)
    peak=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
  fi
  printf '  %-34s %9.3f s  cpu %6s s %10s KiB\n' "$label" "$seconds" "$cpu" "$peak"
}

# system_calls FOLDER: kovdir's system calls per entry of the tree, in all
# and for the calls made most, as strace -c counts them.
system_calls() {
  command -v strace >/dev/null || { echo "  (strace is missing: no system call count)"; return; }
  local folder=$1 table=$work/strace.txt entries
  strace -c -o "$table" "$kovdir" "$(drive_form "$folder")\\...\\*.*" >/dev/null 2>&1 || true
  entries=$(find "$folder" -mindepth 1 | wc -l)
  awk -v entries="$entries" '
    $NF == "total" { total = $4 }
    $1 ~ /^[0-9.]+$/ && $NF != "total" { calls[$NF] = $4 }
    END {
      printf "  kovdir system calls per entry (%d entries): %.3f\n", entries, total / entries
      for (name in calls) if (calls[name] / entries >= 0.01) printf "    %-12s %.3f\n", name, calls[name] / entries
    }' "$table"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'; }


make_tree "$work/tree" 200 1000
make_tree "$work/flat" 1 100000

echo "kovdir benchmark, $runs runs each (median wall and processor time, peak resident memory)"
for scenario in tree flat; do
  folder=$work/$scenario
  if [[ $scenario == tree ]]; then
    echo "tree: 200 directories x 1,000 files"
    measure "kovdir '...\\*.*'" "$kovdir" "$(drive_form "$folder")\\...\\*.*"
    peers=("ls -lR" "du -sb" "find -printf")
  else
    echo "flat: one directory of 100,000 files, sorted by name"
    measure "kovdir /SORT=NAME" "$kovdir" "$(drive_form "$folder")\\*.*" /SORT=NAME
    peers=("ls -l" "find -printf")
  fi
  kovdir_seconds=$seconds kovdir_cpu=$cpu kovdir_peak=$peak
  for peer in "${peers[@]}"; do
    case $peer in
      "ls -lR") command -v ls >/dev/null || continue; measure "$peer" ls -lR "$folder" ;;
      "ls -l") command -v ls >/dev/null || continue; measure "$peer" ls -l "$folder" ;;
      "du -sb") command -v du >/dev/null || continue; measure "$peer" du -sb "$folder" ;;
      "find -printf")
        command -v find >/dev/null || continue
        measure "$peer" find "$folder" -printf '%s %TY-%Tm-%Td %p\n' ;;
    esac
    memory="" processor=""
    [[ $kovdir_peak != - && $peak != - ]] && memory=", memory $(ratio "$kovdir_peak" "$peak")x"
    [[ $kovdir_cpu != - && $cpu != - ]] && processor=", cpu $(ratio "$kovdir_cpu" "$cpu")x"
    goal=""
    if [[ $scenario == tree ]]; then
      case $peer in
        "du -sb") goal=" (goal <= 1.3)" ;;
        "find -printf") goal=" (goal <= 1.0)" ;;
      esac
    fi
    echo "    kovdir / $peer: time $(ratio "$kovdir_seconds" "$seconds")x$goal$processor$memory"
  done
  if [[ $scenario == tree ]]; then system_calls "$folder"; fi
done
