#!/usr/bin/env bash
# Measures the PC side by side in one run, for one build or for a build and a baseline build:
#   --version        lnrpc started and ended with --version alone (what loading it costs)
#   interpreter      lnrpc started (exec) -> its interpreter started (exec), headless, from the
#                    kernel's scheduler events through perf where it may record them system-wide
#   boot             lnrpc started -> the interpreter's prompt on the screen
#   cold boot        lnrpc started -> LAUNCHR's main menu fully drawn (the picture's last change
#                    before it stood still, as the PC records it)
#   round trip       Enter on a menu entry whose program is a host program that ends at once ->
#                    the main menu fully drawn again on that entry
#   next program     LAUNCHR's process ending -> the entry's program started (exec) by the
#                    interpreter, from the kernel's scheduler events through perf where it may
#                    record them system-wide; beside it LAUNCHR's last change of the picture ->
#                    its process ending, and -> the program's main() (bench/launch_stamp)
#   batch REM / SET  a batch file of 10 000 REM lines, and one of 10 000 SET lines, in lines/s
#   gone after EXIT  EXIT typed at the prompt -> lnrpc gone, as the kernel reports its exit to the
#                    process that started it (bench/exit_stamp, through a process descriptor)
#   gone at the end  the script's end on LAUNCHR's main menu -> lnrpc gone (the same way)
#   idle CPU         CPU of lnrpc and its programs per second, over IDLE_SECONDS (30 unless given),
#                    while a program waits for a key (the prompt, then LAUNCHR's main menu with its
#                    clock): every thread's user and system time from /proc/PID/task/*/stat
#   window           key press (XTest) -> changed pixels in the window under Xvfb, median and 90th
#                    percentile (bench/window_latency), when Xvfb is there; and the window's
#                    memory on LAUNCHR's main menu (proportional set size), threads and whether
#                    the GL stack is mapped
#   browser          LAUNCHR's directory browser reading a tree of 100 to 1500 directories, CPU
#                    (bench/maintenance_bench of each build that has it)
#   screen read      headless: reading the text of the main menu's graphics screen, whole, a
#                    script's first reading and after a clock tick (bench/screen_text_bench of each
#                    build that has it)
# Usage: bench/pc_bench.sh [BUILD_DIR] [RUNS] [BASELINE_BUILD_DIR]
#        (default build/default, 10 runs; with a baseline each figure is given as before -> after;
#        BATCH_RUNS=N runs each batch file N times, 3 unless given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/default}
runs=${2:-10}
baseline=${3:-}
batch_runs=${BATCH_RUNS:-3}  # a slow build takes a minute per batch file
idle_seconds=${IDLE_SECONDS:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME" "$work/d"
ticks=$(getconf CLK_TCK)
fixture=$here/../tests/e2e/fixtures/main_menu/D
stamp=$(cd "$build" && pwd)/bench/launch_stamp
[ -x "$stamp" ] || { echo "no $stamp: build the benchmarks first" >&2; exit 1; }
exit_stamp=$(cd "$build" && pwd)/bench/exit_stamp
[ -x "$exit_stamp" ] || { echo "no $exit_stamp: build the benchmarks first" >&2; exit 1; }
export LNR_BENCH_STAMPS=$work/stamps.txt

builds=()
labels=()
if [ -n "$baseline" ]; then
  builds+=("$(cd "$baseline/bin" && pwd)")
  labels+=("before")
fi
builds+=("$(cd "$build/bin" && pwd)")
labels+=("after")
for b in "${builds[@]}"; do
  [ -x "$b/lnrpc" ] || { echo "no $b/lnrpc: build first" >&2; exit 1; }
done

now_ns() { date +%s%N; }
mtime_ns() { stat -c %.9Y "$1" | tr -d . ; }
# Nanoseconds as milliseconds; "-" for what is no number (a figure a build could not give).
ms() {
  [[ $1 =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || { echo -; return; }
  echo "scale=1; $1 / 1000000" | bc
}
median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)]; else print "" }'; }
field() { sed -n "s/^$1 //p" "$2"; }  # a "name value" line of a dump-times file

# CPU time in nanoseconds used so far by a process and all its descendants: the user and system
# time of every thread of each (/proc/PID/task/*/stat, in clock ticks), so that the threads of a
# window, a VNC server or a terminal count as much as the main one.
tree_ns() {
  local pid=$1 total=0 child
  total=$(cat /proc/"$pid"/task/*/stat 2>/dev/null |
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); s += $12 + $13 } END { printf "%d", s * 1000000000 / t }')
  for child in $(pgrep -P "$pid"); do
    total=$((total + $(tree_ns "$child")))
  done
  echo "$total"
}

# A drive set up as on first use by this build's lnrpc ($1), whose AUTOEXEC.BAT only changes to
# \LAUNCHR.
make_prompt_drive() {
  rm -rf "$2"
  "$1/lnrpc" --headless --drive "C=$2" --script /dev/null >/dev/null 2>&1 || true
  printf '@ECHO OFF\r\nCD \\LAUNCHR\r\n' >"$2/AUTOEXEC.BAT"
}

# A drive set up as on first use, starting LAUNCHR, with the test office's menus whose first main
# menu entry runs D:\STAMP.EXE (bench/launch_stamp: notes how long after LAUNCHR's last change of
# the picture it started), no pause after a program; D: holds it.
make_menu_drive() {
  rm -rf "$2"
  "$1/lnrpc" --headless --drive "C=$2" --script /dev/null >/dev/null 2>&1 || true
  [ -d "$2/LAUNCHR" ] || return 1
  python3 - "$fixture" "$2/LAUNCHR" <<'EOF'
import sys
src, dst = sys.argv[1], sys.argv[2]
menu = bytearray(open(src + "/MENU.CF1", "rb").read())
entry = 44  # record 1, entry 1: after the title and the parent's menu and entry
fields = [(b"STAMP", 40), (b"D", 1), (b"", 50), (b"STAMP.EXE", 50), (b"P", 1)]
for text, size in fields:
    menu[entry:entry + size] = text.ljust(size, b" ")
    entry += size
menu[entry:entry + 2] = b"\0\0"  # no sub-menu
open(dst + "/LAUNCHR.CF1", "wb").write(menu)
settings = bytearray(open(src + "/SETTINGS.CF0", "rb").read())
settings[84] = ord(" ")  # no pause after a program
open(dst + "/LAUNCHR.CF0", "wb").write(settings)
open(dst + "/LAUNCHR.CF2", "wb").write(open(src + "/HELP.CF2", "rb").read())
EOF
  # Each build's own stamp, which reads that build's block; a DOS name of its own in every build.
  local own=$1/../bench/launch_stamp
  [ -x "$own" ] || own=$stamp
  cp "$own" "$3/STAMP.EXE"
}

lnr() {  # $1 = bin dir, $2 = C: drive, rest: lnrpc options
  local bin=$1 drive=$2
  shift 2
  "$bin/lnrpc" --headless --drive "C=$drive" --drive "D=$work/d" "$@"
}

# Each measurement prints one figure in milliseconds (or lines per second, or %) for one build.
measure_boot() {
  make_prompt_drive "$1" "$work/c"
  printf 'wait-text "C:\\LAUNCHR>" 10000\ndump-text %s/prompt.txt\n' "$work" >"$work/boot.lnr"
  local values=() start
  for _ in $(seq "$runs"); do
    start=$(now_ns)
    lnr "$1" "$work/c" --script "$work/boot.lnr" >/dev/null 2>&1
    values+=($(($(mtime_ns "$work/prompt.txt") - start)))
  done
  ms "$(printf '%s\n' "${values[@]}" | median)"
}

measure_cold_boot() {
  make_menu_drive "$1" "$work/m" "$work/d" || { echo "-"; return; }
  printf 'wait-text "ACME TEST OFFICE" 20000\nwait-drawn 150\ndump-times %s/times.txt\n' \
    "$work" >"$work/cold.lnr"
  local values=() start
  for _ in $(seq "$runs"); do
    rm -f "$work/times.txt"
    start=$(now_ns)
    lnr "$1" "$work/m" --script "$work/cold.lnr" >/dev/null 2>&1 || { echo "-"; return; }
    values+=($(($(field drawn "$work/times.txt") - start)))
  done
  ms "$(printf '%s\n' "${values[@]}" | median)"
}

# Whether perf may record scheduler events system-wide (root, or a kernel that lets anyone):
# then the launch figures are taken from the kernel's own moments of exit and exec.
perf_ok=no
if command -v perf >/dev/null &&
  perf record -q -a -k mono -e sched:sched_process_exit -o "$work/probe.perf" -- true \
    >/dev/null 2>&1; then
  perf_ok=yes
fi

# Prints "round-trip-ms next-program-ms exit-to-exec-ms drawn-to-exit-ms": Enter on the entry to
# the main menu fully drawn again; LAUNCHR's last change of the picture to the program's main()
# (from the stamps); and, with perf, LAUNCHR's process ending to the program's exec, and LAUNCHR's
# last change of the picture to its process ending ("-" without perf).
measure_round_trip() {
  make_menu_drive "$1" "$work/m" "$work/d" || { echo "- - - -"; return; }
  rm -f "$work/stamps.txt" "$work/trip.perf"
  {
    echo 'wait-text "ACME TEST OFFICE" 20000'
    echo 'wait-drawn 150'
    for i in $(seq "$runs"); do
      echo 'type {Enter}'
      echo 'wait-drawn 150'
      echo "dump-times $work/trip$i.txt"
    done
  } >"$work/trip.lnr"
  local traced=()
  # System-wide, so that no event is inherited by (and slows) each new process.
  [ "$perf_ok" = yes ] && traced=(perf record -q -a -k mono -e sched:sched_process_fork
    -e sched:sched_process_exit -e sched:sched_process_exec -o "$work/trip.perf" --)
  "${traced[@]}" "$1/lnrpc" --headless --drive "C=$work/m" --drive "D=$work/d" \
    --script "$work/trip.lnr" >/dev/null 2>&1 || { echo "- - - -"; return; }
  local trips=() i
  for i in $(seq "$runs"); do
    trips+=($(($(field drawn "$work/trip$i.txt") - $(field key "$work/trip$i.txt"))))
  done
  local next=- exit_exec=- drawn_exit=-
  if [ -s "$work/stamps.txt" ]; then
    next=$(ms "$(awk '{ print $1 - $2 }' "$work/stamps.txt" | median)")
  fi
  if [ -s "$work/trip.perf" ] && [ -s "$work/stamps.txt" ]; then
    # Each launch: LAUNCHR's last process exit before the stamp's exec, among the processes of
    # this lnrpc (other PCs may run on the machine); the stamps give the last change of the
    # picture, in the same clock (perf -k mono, seconds).
    perf script -i "$work/trip.perf" --ns -F comm,pid,tid,time,event,trace 2>/dev/null |
      awk -v pc="$1/lnrpc" '
        { split($2, ids, "/"); pid = ids[1] }
        /sched_process_exec/ && index($0, "filename=" pc " ") { mine[pid] = 1 }
        /sched_process_fork/ && (pid in mine) {
          if (match($0, /child_pid=[0-9]+/)) mine[substr($0, RSTART + 10, RLENGTH - 10)] = 1 }
        !(pid in mine) { next }
        tolower($1) == "launchr" && /sched_process_exit/ && ids[1] == ids[2] { exit_s = $3 + 0 }
        /sched_process_exec/ && tolower($0) ~ /filename=[^ ]*\/stamp\.exe / && exit_s > 0 {
          printf "%.0f %.0f\n", exit_s * 1e9, $3 * 1e9; exit_s = 0 }' >"$work/launches.txt"
    local value
    value=$(awk '{ print $2 - $1 }' "$work/launches.txt" | median)
    [ -n "$value" ] && exit_exec=$(ms "$value")
    value=$(paste -d' ' "$work/launches.txt" "$work/stamps.txt" | awk 'NF == 4 { print $1 - $4 }' |
      median)
    [ -n "$value" ] && drawn_exit=$(ms "$value")
  fi
  echo "$(ms "$(printf '%s\n' "${trips[@]}" | median)") $next $exit_exec $drawn_exit"
}

# Lines per second of a batch file of 10 000 lines like $2 (with a line that ends it).
measure_batch() {
  make_prompt_drive "$1" "$work/c"
  {
    printf '@ECHO OFF\r\n'
    for _ in $(seq 5000); do printf '%s\r\n%s\r\n' "$2" "$3"; done
    printf 'ECHO BATCH DONE\r\n'
  } >"$work/c/LAUNCHR/BIG.BAT"
  printf 'wait-text "C:\\LAUNCHR>" 10000\ntype BIG{Enter}\nwait-text "BATCH DONE" 120000\nwait-drawn 100\ndump-times %s/batch.txt\n' \
    "$work" >"$work/batch.lnr"
  local values=() i
  for i in $(seq "$batch_runs"); do
    lnr "$1" "$work/c" --script "$work/batch.lnr" >/dev/null 2>&1 || { echo "-"; return; }
    values+=($(($(field drawn "$work/batch.txt") - $(field key "$work/batch.txt"))))
  done
  echo "scale=0; 10002 * 1000000000 / $(printf '%s\n' "${values[@]}" | median)" | bc
}

# lnrpc run headless (bin dir $1, C: drive $2, rest: options) under bench/exit_stamp, which notes
# in $work/gone.txt when the kernel reported it gone.
lnr_timed() {
  local bin=$1 drive=$2
  shift 2
  "$exit_stamp" "$work/gone.txt" "$bin/lnrpc" --headless --drive "C=$drive" --drive "D=$work/d" "$@"
}

measure_gone_after_exit() {
  make_prompt_drive "$1" "$work/c"
  printf 'wait-text "C:\\LAUNCHR>" 10000\ntype exit{Enter}\nwait-exit 10000\ndump-times %s/exit.txt\n' \
    "$work" >"$work/exit.lnr"
  local values=()
  for _ in $(seq "$runs"); do
    lnr_timed "$1" "$work/c" --script "$work/exit.lnr" >/dev/null 2>&1 || { echo "-"; return; }
    values+=($(($(cat "$work/gone.txt") - $(field key "$work/exit.txt"))))
  done
  ms "$(printf '%s\n' "${values[@]}" | median)"
}

measure_gone_at_script_end() {
  make_menu_drive "$1" "$work/m" "$work/d" || { echo "-"; return; }
  printf 'wait-text "ACME TEST OFFICE" 20000\ndump-text %s/end.txt\n' "$work" >"$work/end.lnr"
  local values=()
  for _ in $(seq "$runs"); do
    lnr_timed "$1" "$work/m" --script "$work/end.lnr" >/dev/null 2>&1 || { echo "-"; return; }
    values+=($(($(cat "$work/gone.txt") - $(mtime_ns "$work/end.txt"))))
  done
  ms "$(printf '%s\n' "${values[@]}" | median)"
}

measure_version() {
  local values=() start
  for _ in $(seq "$runs"); do
    start=$(now_ns)
    "$exit_stamp" "$work/gone.txt" "$1/lnrpc" --version >/dev/null
    values+=($(($(cat "$work/gone.txt") - start)))
  done
  ms "$(printf '%s\n' "${values[@]}" | median)"
}

# lnrpc's exec -> its interpreter's exec, from the kernel's events ("-" without perf).
measure_interpreter_start() {
  [ "$perf_ok" = yes ] || { echo "-"; return; }
  make_prompt_drive "$1" "$work/c"
  printf 'wait-text "C:\\LAUNCHR>" 10000\n' >"$work/start.lnr"
  rm -f "$work/start.perf"
  perf record -q -a -k mono -e sched:sched_process_fork -e sched:sched_process_exec \
    -o "$work/start.perf" -- bash -c "for i in \$(seq $runs); do
      '$1/lnrpc' --headless --drive 'C=$work/c' --script '$work/start.lnr' >/dev/null 2>&1
    done" >/dev/null 2>&1 || { echo "-"; return; }
  local value
  value=$(perf script -i "$work/start.perf" --ns -F comm,pid,tid,time,event,trace 2>/dev/null |
    awk -v pc="$1/lnrpc" -v interpreter="$1/Command" '
      { split($2, ids, "/"); pid = ids[1] }
      /sched_process_exec/ && index($0, "filename=" pc " ") { start[pid] = $3; next }
      /sched_process_fork/ && (pid in start) {
        if (match($0, /child_pid=[0-9]+/)) parent[substr($0, RSTART + 10, RLENGTH - 10)] = pid }
      /sched_process_exec/ && index(tolower($0), tolower("filename=" interpreter " ")) &&
        (pid in parent) &&
        (parent[pid] in start) {
        printf "%.0f\n", ($3 - start[parent[pid]]) * 1e9; delete start[parent[pid]] }' | median)
  ms "$value"
}

idle_cpu() {  # $1 = bin dir, $2 = C: drive, $3 = script that gets to the idle state and waits
  local pid t0 t1 seconds=$idle_seconds
  rm -f "$work/ready.txt"
  lnr "$1" "$2" --script "$3" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do [ -e "$work/ready.txt" ] && break; sleep 0.01; done
  if [ ! -e "$work/ready.txt" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "-"
    return
  fi
  sleep 0.5
  t0=$(tree_ns "$pid")
  sleep $seconds
  t1=$(tree_ns "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "scale=2; ($t1 - $t0) * 100 / ($seconds * 1000000000)" | bc
}

measure_idle_prompt() {
  make_prompt_drive "$1" "$work/c"
  printf 'wait-text "C:\\LAUNCHR>" 10000\ndump-text %s/ready.txt\nwait 60000\n' "$work" \
    >"$work/idle1.lnr"
  idle_cpu "$1" "$work/c" "$work/idle1.lnr"
}

measure_idle_menu() {
  make_menu_drive "$1" "$work/m" "$work/d" || { echo "-"; return; }
  printf 'wait-text "ACME TEST OFFICE" 20000\ndump-text %s/ready.txt\nwait 60000\n' "$work" \
    >"$work/idle2.lnr"
  idle_cpu "$1" "$work/m" "$work/idle2.lnr"
}

# One line: the figure's name, each build's value, the unit and the goal.
row() {  # $1 = name, $2 = unit, $3 = goal, $4 = measuring function, rest: its arguments
  local name=$1 unit=$2 goal=$3 fn=$4 values=() b
  shift 4
  for b in "${builds[@]}"; do values+=("$("$fn" "$b" "$@")"); done
  printf '%-34s %s %s   (goal %s)\n' "$name" "$(joined "${values[@]}")" "$unit" "$goal"
}

joined() {  # the values as "a -> b"
  local text
  text=$(printf '%s -> ' "$@")
  echo "${text% -> }"
}

echo "lnrpc benchmark: $runs runs, $(nproc) cores, $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg);" \
  "$(joined "${labels[@]}")"
row "lnrpc --version" ms "(loading it)" measure_version
row "lnrpc started -> interpreter" ms "<= 2 ms, headless; perf" measure_interpreter_start
row "boot to prompt" ms "< 50 ms" measure_boot
row "cold boot to main menu drawn" ms "<= 8 ms" measure_cold_boot
trip_values=()
next_values=()
exit_values=()
drawn_values=()
for b in "${builds[@]}"; do
  read -r trip next exit_exec drawn_exit < <(measure_round_trip "$b")
  trip_values+=("$trip")
  next_values+=("$next")
  exit_values+=("$exit_exec")
  drawn_values+=("$drawn_exit")
done
printf '%-34s %s ms   (goal <= 40 ms)\n' "launch round trip" "$(joined "${trip_values[@]}")"
printf '%-34s %s ms   (goal <= 0.8 ms; perf: exit -> exec)\n' "LAUNCHR ends -> next program" \
  "$(joined "${exit_values[@]}")"
printf '%-34s %s ms   (its process exit, perf)\n' "LAUNCHR's last picture -> its end" \
  "$(joined "${drawn_values[@]}")"
printf '%-34s %s ms   (to its main(), stamps)\n' "LAUNCHR's last picture -> program" \
  "$(joined "${next_values[@]}")"
row "batch file of REM lines" lines/s ">= 500000" measure_batch "REM A LINE" "REM ANOTHER"
row "batch file of SET lines" lines/s ">= 500000" measure_batch "SET BENCH=1" "SET BENCH=22"
row "lnrpc gone after EXIT" ms "<= 20 ms" measure_gone_after_exit
row "lnrpc gone at the script's end" ms "<= 20 ms" measure_gone_at_script_end
row "idle CPU, prompt (${idle_seconds} s)" "% of a core" "<= 0.5 %" measure_idle_prompt
row "idle CPU, main menu (${idle_seconds} s)" "% of a core" "<= 0.5 %" measure_idle_menu

# The window under a private Xvfb display: LAUNCHR's main menu, the bar moved down and up.
latency=$(cd "$build" && pwd)/bench/window_latency
measure_window() {
  make_menu_drive "$1" "$work/m" "$work/d" || { echo "-"; return; }
  local display=:$((90 + RANDOM % 9)) xvfb pc result
  Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 0.5
  DISPLAY=$display "$1/lnrpc" --drive "C=$work/m" --drive "D=$work/d" >/dev/null 2>&1 &
  pc=$!
  result=$(DISPLAY=$display "$latency" 20 2>/dev/null || echo "- -")
  # The window's memory, with LAUNCHR's main menu on it and the bar moved: one line a build.
  local pss threads gl
  pss=$(awk '/^Pss:/ { printf "%.1f", $2 / 1024 }' "/proc/$pc/smaps_rollup" 2>/dev/null || true)
  threads=$(ls "/proc/$pc/task" 2>/dev/null | wc -l)
  gl=$(grep -cE 'libLLVM|libGLX|libEGL|_dri\.so|dri_gbm' "/proc/$pc/maps" 2>/dev/null || true)
  [ "${gl:-0}" -gt 0 ] && gl="GL mapped" || gl="no GL"
  echo "${pss:--} MB, $threads threads, $gl" >>"$work/window_memory.txt"
  kill "$pc" 2>/dev/null || true
  wait "$pc" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  echo "$result" | awk '{ printf "%s (p90 %s)", $1, $2 }'
}
if command -v Xvfb >/dev/null && [ -x "$latency" ]; then
  rm -f "$work/window_memory.txt"
  row "window: key -> changed pixels" ms "<= 10 ms median" measure_window
  mapfile -t memory <"$work/window_memory.txt"
  printf '%-34s %s   (goal <= 20 MB where GL is software)\n' "window: memory (PSS) under Xvfb" \
    "$(joined "${memory[@]}")"
fi

# The directory browser reading trees of 100 to 1500 directories, from each build's
# bench/maintenance_bench ("-" where it has none, or not that size).
browser_rows() {  # $1 = build folder
  local maintenance=$1/bench/maintenance_bench
  [ -x "$maintenance" ] || return 0
  "$maintenance" --benchmark_filter=BM_BrowserReadsTree --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_/ { gsub(/"/, "", $1); sub(/.*\//, "", $1); printf "%s %.1f\n", $1, $4 }'
}
browser_dirs=()
[ -n "$baseline" ] && browser_dirs+=("$baseline")
browser_dirs+=("$build")
for d in "${browser_dirs[@]}"; do browser_rows "$d" >"$work/browser.$(echo "$d" | md5sum | cut -c1-8)"; done
for size in 100 500 1490 1500; do
  values=()
  for d in "${browser_dirs[@]}"; do
    value=$(awk -v n="$size" '$1 == n { print $2 }' "$work/browser.$(echo "$d" | md5sum | cut -c1-8)")
    values+=("${value:--}")
  done
  printf '%-34s %s ms of CPU\n' "browser, $size directories" "$(joined "${values[@]}")"
done

# The screen reader's figures, from each build's bench/screen_text_bench ("-" where it has none).
reader_rows() {  # $1 = build folder
  local reader=$1/bench/screen_text_bench
  [ -x "$reader" ] || return 0
  "$reader" --benchmark_format=csv 2>/dev/null | awk -F, '
    /BM_/ { gsub(/"/, "", $1); printf "%s %.2f\n", $1, $4 }'
}
reader_dirs=()
[ -n "$baseline" ] && reader_dirs+=("$baseline")
reader_dirs+=("$build")
for name in BM_ReadScreenLinesWhole BM_ScreenReaderFirstReading BM_ScreenReaderAfterClockTick; do
  values=()
  for d in "${reader_dirs[@]}"; do
    value=$(reader_rows "$d" | awk -v n="$name" '$1 == n { print $2 }')
    values+=("${value:--}")
  done
  case $name in
    BM_ReadScreenLinesWhole) label=whole ;;
    BM_ScreenReaderFirstReading) label="a script's first" ;;
    *) label="after a clock tick" ;;
  esac
  printf '%-34s %s ms of CPU   (goal <= 2 ms)\n' "screen read, $label" "$(joined "${values[@]}")"
done
