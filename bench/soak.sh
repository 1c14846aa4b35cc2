#!/usr/bin/env bash
# Soak: N workstations on one shared C: folder, each booting its PC again and again for M minutes
# and launching a program from LAUNCHR's menu in every session; odd workstations run the normal
# build, even ones the sanitizer build, so PCs of two builds share the folder. Each session's
# launched program logs its PC's LNRNODE, the workstation it was set up for and the session's
# number. Afterwards the shared files are checked and the launches counted:
#   run      sessions that ended well: the launched program ran, the menu came back, the PC ended
#   logged   lines the launched programs appended to the launch log
#   lost     sessions that ended well without their log line
#   crossed  log lines of one workstation's session under another's number (or garbled), launch
#            batch files under a number no workstation has
#   twice    sessions whose program ran more than once
# A session also fails when a sanitizer reports anything; each failed session's output is kept.
# The shared files must stay well-formed: whole menu and help records, the settings record whole,
# each workstation's launch batch file in its end form, no temporary file left, and no program of
# a PC left running in the folder.
# Usage: bench/soak.sh [WORKSTATIONS] [MINUTES] [FOLDER]   (default 8, 10, a new temporary folder)
# SOAK_BUILDS="DIR DIR" names the two build folders (default build/default and build/asan).
# SOAK_VIEWS="DIR DIR..." names other paths of FOLDER/c (network mounts of it, say) through which
# the workstations reach the shared drive, in turns of two (1 and 2 the first view, 3 and 4 the
# second, ...), so each view has PCs of both builds; FOLDER/c itself is set up and checked.
set -u
cd "$(dirname "$0")/.."
stations=${1:-8}
minutes=${2:-10}
work=${3:-$(mktemp -d "${TMPDIR:-/tmp}/lnr-soak.XXXXXX")}
read -r -a builds <<<"${SOAK_BUILDS:-build/default build/asan}"
for b in "${builds[@]}"; do
  [ -x "$b/bin/lnrpc" ] || { echo "no $b/bin/lnrpc: build both presets first" >&2; exit 1; }
done
fixture=tests/e2e/fixtures/main_menu/D
mkdir -p "$work/c" "$work/home"
read -r -a views <<<"${SOAK_VIEWS:-$work/c}"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
log=$work/launches.log
: >"$log"

# The shared drive as on first use, with the menu, help and settings of the menu test.
"${builds[0]}/bin/lnrpc" --headless --drive "C=$work/c" --script /dev/null >/dev/null 2>&1
cp "$fixture/MENU.CF1" "$work/c/LAUNCHR/LAUNCHR.CF1"
cp "$fixture/HELP.CF2" "$work/c/LAUNCHR/LAUNCHR.CF2"
cp "$fixture/SETTINGS.CF0" "$work/c/LAUNCHR/LAUNCHR.CF0"

cat >"$work/session.lnr" <<'SCRIPT'
wait-text "ACME TEST OFFICE" 30000
type {Enter}
wait-text "PREVIOUS MENU" 10000
type {Down}{Enter}
wait-text "Press any key to continue" 20000
type {Enter}
wait-text "PREVIOUS MENU" 30000
type {Esc}
wait-text "EXIT TO DOS" 10000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 10000
SCRIPT

# Each workstation's D: holds the launched program, written anew for every session.
station() {
  local n=$1 node build view d out until session=0 runs=0 failed=0
  node=$(printf '%02d' "$n")
  build=${builds[$(((n + 1) % 2))]}
  view=${views[$(((n - 1) / 2 % ${#views[@]}))]}
  d=$work/d$node
  out=$work/out$node.txt
  mkdir -p "$d"
  : >"$work/ran$node.txt"
  until=$(($(date +%s) + minutes * 60))
  while [ "$(date +%s)" -lt "$until" ]; do
    session=$((session + 1))
    printf '#!/bin/sh\necho "$LNRNODE %s %s $*" >>"%s"\n' "$node" "$session" "$log" >"$d/WRITEFIL"
    chmod +x "$d/WRITEFIL"
    if "$build/bin/lnrpc" --headless --drive "C=$view" --drive "D=$d" --node "$node" \
      --script "$work/session.lnr" >"$out" 2>&1 &&
      ! grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out"; then
      runs=$((runs + 1))
      echo "$session" >>"$work/ran$node.txt"
    else
      failed=$((failed + 1))
      cp "$out" "$work/failed$node-$session.txt"
    fi
  done
  echo "$node $runs $failed" >"$work/count$node.txt"
}

for n in $(seq 1 "$stations"); do station "$n" & done
wait

run=0 failed=0 lost=0 crossed=0 twice=0
for n in $(seq 1 "$stations"); do
  node=$(printf '%02d' "$n")
  read -r _ runs fails <"$work/count$node.txt"
  run=$((run + runs))
  failed=$((failed + fails))
  # Each session that ended well has its line, once.
  lost=$((lost + $(awk -v node="$node" '
    FNR == NR { ran[$1] = 1; next }
    $2 == node && $4 " " $5 " " $6 == "ONE.TXT FIRST RUN" && NF == 6 { seen[$3] = 1 }
    END { for (s in ran) if (!(s in seen)) lost++; print lost + 0 }' "$work/ran$node.txt" "$log")))
done
logged=$(wc -l <"$log")
# A line is this workstation's own when the PC's LNRNODE is the workstation it was set up for.
crossed=$(awk -v stations="$stations" '
  !($1 ~ /^[0-9][0-9]$/ && $1 == $2 && $2 + 0 >= 1 && $2 + 0 <= stations && $3 ~ /^[0-9]+$/ &&
    NF == 6 && $4 " " $5 " " $6 == "ONE.TXT FIRST RUN") { n++ }
  END { print n + 0 }' "$log")
twice=$(awk '{ print $2, $3 }' "$log" | sort | uniq -d | wc -l)
# Launch batch files only under the workstations' numbers, each left in its end form.
bad=()
end_form=$'@echo off\r\nlaunchr   %1 %2 %3\r\n'
for bat in "$work"/c/LAUNCHR/MAIN*.BAT; do
  [ -e "$bat" ] || continue
  number=${bat##*/MAIN}
  number=${number%.BAT}
  if ! [[ $number =~ ^[0-9][0-9]$ ]] || ((10#$number < 1 || 10#$number > stations)); then
    crossed=$((crossed + 1))
  elif [ "$(cat "$bat"; echo .)" != "$end_form." ]; then
    bad+=("MAIN$number.BAT not in its end form")
  fi
done
for n in $(seq 1 "$stations"); do
  bat=$work/c/LAUNCHR/MAIN$(printf '%02d' "$n").BAT
  [ -f "$bat" ] || bad+=("${bat##*/} missing")
done
# The shared files stay well-formed: whole records, the settings record whole.
size() { stat -c %s "$1"; }
(($(size "$work/c/LAUNCHR/LAUNCHR.CF1") % 18527 == 0)) || bad+=(LAUNCHR.CF1)
(($(size "$work/c/LAUNCHR/LAUNCHR.CF2") % 82 == 0)) || bad+=(LAUNCHR.CF2)
(($(size "$work/c/LAUNCHR/LAUNCHR.CF0") == 104)) || bad+=(LAUNCHR.CF0)
cmp -s "$fixture/MENU.CF1" "$work/c/LAUNCHR/LAUNCHR.CF1" || bad+=("LAUNCHR.CF1 changed")
cmp -s "$fixture/SETTINGS.CF0" "$work/c/LAUNCHR/LAUNCHR.CF0" || bad+=("LAUNCHR.CF0 changed")
leftovers=$(find "$work/c" -name '.*.new' | wc -l)
((leftovers == 0)) || bad+=("$leftovers temporary files left")
# No program of a PC still runs in the shared folder or a workstation's D: once its PC has ended.
left=0
for cwd in /proc/[0-9]*/cwd; do
  target=$(readlink "$cwd" 2>/dev/null) || continue
  for view in "$work" "${views[@]}"; do
    [[ $target == "$view"/* || $target == "$view" ]] && left=$((left + 1)) && break
  done
done
((left == 0)) || bad+=("$left programs left running")
echo "workstations $stations x $minutes min, folder $work${SOAK_VIEWS:+, views ${views[*]}}"
echo "launches run $run, logged $logged, lost $lost, crossed $crossed, twice $twice;" \
  "sessions failed $failed"
echo "shared files: ${bad[*]:-well-formed}"
[ "$lost" = 0 ] && [ "$crossed" = 0 ] && [ "$twice" = 0 ] && [ "$failed" = 0 ] &&
  [ ${#bad[@]} = 0 ]
