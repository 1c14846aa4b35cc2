#!/usr/bin/env bash
# Runs lnrpc headless on one or more scripts, each on its own PC (nodes 01, 02, ...) and all on one
# fresh C: drive, with a fresh D: holding the test programs. The fixture folder's C/ and D/ are
# copied onto the drives first (a C: that is not empty is not set up afresh, but still receives
# COMMAND). Passes when every
# PC ends with the exit code the first script names in a "# exit-code: N" line (0 without one).
# A "# lnrpc-options: ..." line in the first script adds options to every PC (e.g. --no-mouse).
# Usage: run_script.sh LNRPC PROGRAM_DIR FIXTURE_DIR SCRIPT...
set -u
lnrpc=$1 programs=$2 fixtures=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-e2e.XXXXXX")
mkdir -p "$work/c" "$work/d" "$work/home"
cp -p "$programs"/* "$work/d/" 2>/dev/null
[ -d "$fixtures/C" ] && cp -pR "$fixtures/C/." "$work/c/"
[ -d "$fixtures/D" ] && cp -pR "$fixtures/D/." "$work/d/"
expected=$(sed -n 's/^# exit-code: *\([0-9]*\).*/\1/p' "$1" | head -n 1)
expected=${expected:-0}
read -r -a options <<<"$(sed -n 's/^# lnrpc-options: *//p' "$1" | head -n 1)"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
cd "$work"
pids=()
# A test stopped from outside (its timeout) switches its PCs off with it.
trap 'kill "${pids[@]}" 2>/dev/null; exit 1' TERM INT
node=1
for script in "$@"; do
  "$lnrpc" --headless --drive "C=$work/c" --drive "D=$work/d" --node "0$node" \
    --clock "2026-12-20 10:00:00" "${options[@]}" --script "$script" >"$work/out$node.txt" 2>&1 &
  pids+=($!)
  node=$((node + 1))
done
status=0
node=1
for pid in "${pids[@]}"; do
  wait "$pid"
  rc=$?
  if [ "$rc" != "$expected" ]; then
    echo "PC $node ended with exit code $rc, expected $expected:"
    status=1
  fi
  cat "$work/out$node.txt"
  node=$((node + 1))
done
if [ $status = 0 ]; then rm -rf "$work"; else echo "(drives kept in $work)"; fi
exit $status
