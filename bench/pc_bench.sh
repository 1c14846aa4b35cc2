#!/usr/bin/env bash
# Measures the PC side by side in one run:
#   boot      lnrpc started -> the interpreter's prompt on the screen
#   launchr   "launchr 2 1 1" (the restart form of the launch batch file) typed at the prompt ->
#             LAUNCHR's main menu on the screen
#   idle      CPU of lnrpc and its programs per second while a program polls the keyboard
#             (the prompt, then LAUNCHR's main menu), from /proc/PID/schedstat
# Usage: bench/pc_bench.sh [BUILD_DIR] [RUNS]    (default build/default, 10 runs)
set -euo pipefail
build=${1:-build/default}
runs=${2:-10}
bin=$(cd "$build/bin" && pwd)
lnrpc=$bin/lnrpc
[ -x "$lnrpc" ] || { echo "no $lnrpc: build first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"
ticks=$(getconf CLK_TCK)

now_ns() { date +%s%N; }
mtime_ns() { stat -c %.9Y "$1" | tr -d . ; }
ms() { echo "scale=1; $1 / 1000000" | bc; }

# A drive set up as on first use, whose AUTOEXEC.BAT only changes to \LAUNCHR.
make_drive() {
  rm -rf "$1"
  "$lnrpc" --headless --drive "C=$1" --script /dev/null >/dev/null 2>&1 || true
  printf '@ECHO OFF\r\nCD \\LAUNCHR\r\n' >"$1/AUTOEXEC.BAT"
}

# CPU time in nanoseconds used so far by a process and all its descendants (schedstat counts in
# nanoseconds; stat's utime and stime only in clock ticks).
tree_ns() {
  local pid=$1 total=0 child
  if [ -r "/proc/$pid/schedstat" ]; then
    total=$(cut -d' ' -f1 "/proc/$pid/schedstat")
  elif [ -r "/proc/$pid/stat" ]; then
    total=$(awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%d", ($12 + $13) * 1000000000 / t }' \
      "/proc/$pid/stat")
  fi
  for child in $(pgrep -P "$pid"); do
    total=$((total + $(tree_ns "$child")))
  done
  echo "$total"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "lnrpc benchmark: $runs runs, $(nproc) cores, $(uname -r)"

# --- boot to prompt -----------------------------------------------------------------------------
drive=$work/c
make_drive "$drive"
printf 'wait-text "C:\\LAUNCHR>" 10000\ndump-text %s/prompt.txt\n' "$work" >"$work/boot.lnr"
boot=()
for _ in $(seq "$runs"); do
  start=$(now_ns)
  "$lnrpc" --headless --drive "C=$drive" --script "$work/boot.lnr" >/dev/null
  boot+=($(( $(mtime_ns "$work/prompt.txt") - start )))
done
boot_median=$(printf '%s\n' "${boot[@]}" | median)
printf 'boot to prompt           median %8s ms   (goal < 50 ms)\n' "$(ms "$boot_median")"

# --- launchr start-up ---------------------------------------------------------------------------
# From "launchr 2 1 1" typed at the prompt to the end of LAUNCHR's start-up: its main menu on the screen,
# or, while LAUNCHR has no main menu yet, the prompt back after it has ended with the end form.
have_launchr=0
[ -x "$drive/LAUNCHR/LAUNCHR" ] && have_launchr=1
measure_launchr() {  # $1 = the text that marks the end of start-up, $2 = how long to wait for it
  cat >"$work/launchr.lnr" <<EOS
wait-text "C:\\LAUNCHR>" 10000
dump-text $work/before.txt
type launchr 2 1 1{Enter}
wait-text "$1" $2
dump-text $work/after.txt
EOS
  startup=()
  for _ in $(seq "$runs"); do
    "$lnrpc" --headless --drive "C=$drive" --script "$work/launchr.lnr" >/dev/null 2>&1 || return 1
    startup+=($(( $(mtime_ns "$work/after.txt") - $(mtime_ns "$work/before.txt") )))
  done
  printf 'launchr start-up         median %8s ms   (%s)\n' \
    "$(ms "$(printf '%s\n' "${startup[@]}" | median)")" "$3"
}
if [ $have_launchr = 0 ]; then
  echo "launchr start-up         (no LAUNCHR built)"
elif ! measure_launchr "F10-EXIT" 5000 "to its main menu"; then
  measure_launchr 'C:\\LAUNCHR>launchr 2 1 1\n\nC:\\LAUNCHR>' 10000 "to its end and the prompt back" ||
    echo "launchr start-up         (LAUNCHR did not start)"
fi

# --- idle CPU -----------------------------------------------------------------------------------
idle_cpu() {  # $1 = label, $2 = script that brings the PC to the idle state and waits there
  local script=$1 label=$2 pid t0 t1 seconds=3
  rm -f "$work/ready.txt"
  "$lnrpc" --headless --drive "C=$drive" --script "$script" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do [ -e "$work/ready.txt" ] && break; sleep 0.01; done
  if [ ! -e "$work/ready.txt" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf 'idle CPU, %-14s (did not get there)\n' "$label"
    return
  fi
  sleep 0.5
  t0=$(tree_ns "$pid")
  sleep $seconds
  t1=$(tree_ns "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  printf 'idle CPU, %-14s %8s %% of a core   (goal < 2 %%)\n' "$label" \
    "$(echo "scale=2; ($t1 - $t0) * 100 / ($seconds * 1000000000)" | bc)"
}
printf 'wait-text "C:\\LAUNCHR>" 10000\ndump-text %s/ready.txt\nwait 60000\n' "$work" >"$work/idle1.lnr"
idle_cpu "$work/idle1.lnr" "prompt"
if [ $have_launchr = 1 ]; then
  printf 'wait-text "C:\\LAUNCHR>" 10000\ntype launchr 1{Enter}\nwait-text "F10-EXIT" 20000\ndump-text %s/ready.txt\nwait 60000\n' "$work" >"$work/idle2.lnr"
  idle_cpu "$work/idle2.lnr" "main menu"
fi
