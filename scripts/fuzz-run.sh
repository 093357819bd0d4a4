#!/usr/bin/env bash
# Runs one libFuzzer program for a few seconds, starting from a copy of its
# corpus so the committed corpus is never rewritten by a test run.
# usage: fuzz-run.sh FUZZER CORPUS WORKDIR SECONDS
set -euo pipefail
fuzzer=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work" && mkdir -p "$work/corpus" "$work/artifacts"
cp -r "$corpus"/. "$work/corpus/"
exec "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" 2>"$work/log" \
  || { tail -40 "$work/log"; exit 1; }
