#!/usr/bin/env bash
# Runs a fuzz target over its seed corpus and then for a fixed number of mutations. What it finds
# new goes to a scratch folder, never into the corpus in the tree; a crash is kept there and shown.
# Usage: smoke.sh TARGET CORPUS_DIR RUNS
set -u
target=$1 corpus=$2 runs=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lnr-fuzz-smoke.XXXXXX")
"$target" -runs="$runs" -seed=1 -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$scratch/" "$scratch" "$corpus" >"$scratch/log.txt" 2>&1
rc=$?
if [ $rc != 0 ]; then
  tail -n 60 "$scratch/log.txt"
  echo "(finding and log kept in $scratch)"
  exit 1
fi
grep -E "^#[0-9]+.*DONE" "$scratch/log.txt" | tail -n 1
rm -rf "$scratch"
