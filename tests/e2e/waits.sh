# shellcheck shell=bash
# Waits the host-side end-to-end tests share, each woken by what it waits for (sourced by them).

# await_text FIFO PID SECONDS FILE: waits until the PC PID's script writes the screen's text into
# FIFO (a fifo made before the PC started; the script says "dump-text FIFO") and puts that text in
# FILE. False when the PC ends first or SECONDS pass. PID must be a child of this shell.
await_text() {
  local fifo=$1 pc=$2 limit=$3 file=$4 reader first rc
  timeout "$limit" cat "$fifo" >"$file" &
  reader=$!
  wait -n -p first "$reader" "$pc"
  rc=$?
  [ "$first" = "$reader" ] && return $rc
  # The PC ended first: nothing will open the fifo.
  kill "$reader" 2>/dev/null
  wait "$reader" 2>/dev/null
  return 1
}

# ended PID: the process is not there, or is a zombie nobody has reaped yet.
ended() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  [[ $stat == [ZX]* ]]
}

# await_end SECONDS PID...: waits until every PID has ended; false when SECONDS pass first. The
# processes need not be children of this shell: each one still running is watched through a
# process descriptor.
await_end() {
  local limit=$1 pid running=()
  shift
  for pid in "$@"; do [ -z "$pid" ] || ended "$pid" || running+=("$pid"); done
  ((${#running[@]})) || return 0
  python3 - "$limit" "${running[@]}" <<'EOF'
import os, select, sys, time

until = time.monotonic() + float(sys.argv[1])
for pid in map(int, sys.argv[2:]):
    try:
        fd = os.pidfd_open(pid)
    except ProcessLookupError:
        continue
    ready, _, _ = select.select([fd], [], [], max(0.0, until - time.monotonic()))
    os.close(fd)
    if not ready:
        sys.exit(1)
EOF
}
