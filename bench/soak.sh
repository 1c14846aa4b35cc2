#!/usr/bin/env bash
# Soak: N workstations on one shared C: folder, each booting its PC again and again for M minutes
# and launching a program from LAUNCHR's menu in every session; odd workstations run the normal
# build, even ones the sanitizer build, so PCs of two builds share the folder. Afterwards the
# shared files are checked and the launches counted:
#   run      sessions whose launched program ran and whose menu came back
#   logged   lines the launched program appended to the launch log
#   lost     runs without their log line
#   crossed  log lines or launch batch files of one workstation found under another's number
# Usage: bench/soak.sh [WORKSTATIONS] [MINUTES] [FOLDER]   (default 8, 10, a new temporary folder)
# SOAK_BUILDS="DIR DIR" names the two build folders (default build/default and build/asan).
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
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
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

# Each workstation's D: holds the launched program: it appends its workstation and words to the log.
station() {
  local n=$1 node build d until runs=0 failed=0
  node=$(printf '%02d' "$n")
  build=${builds[$(((n + 1) % 2))]}
  d=$work/d$node
  mkdir -p "$d"
  printf '#!/bin/sh\necho "$LNRNODE $*" >>"%s"\n' "$log" >"$d/WRITEFIL"
  chmod +x "$d/WRITEFIL"
  until=$(($(date +%s) + minutes * 60))
  while [ "$(date +%s)" -lt "$until" ]; do
    if "$build/bin/lnrpc" --headless --drive "C=$work/c" --drive "D=$d" --node "$node" \
      --script "$work/session.lnr" >"$work/out$node.txt" 2>&1; then
      runs=$((runs + 1))
    else
      failed=$((failed + 1))
      cp "$work/out$node.txt" "$work/failed$node-$failed.txt"
    fi
  done
  echo "$node $runs $failed" >"$work/count$node.txt"
}

for n in $(seq 1 "$stations"); do station "$n" & done
wait

run=0 failed=0 logged=0 lost=0 crossed=0
for n in $(seq 1 "$stations"); do
  read -r node runs fails <"$work/count$(printf '%02d' "$n").txt"
  run=$((run + runs))
  failed=$((failed + fails))
  lines=$(grep -c "^$node ONE.TXT FIRST RUN\$" "$log")
  logged=$((logged + lines))
  [ "$lines" -lt "$runs" ] && lost=$((lost + runs - lines))
  # A launch batch file holds its own workstation's forms only.
  bat=$work/c/LAUNCHR/MAIN$node.BAT
  if [ -f "$bat" ] && grep -q "MAIN[0-9][0-9].BAT" "$bat" && ! grep -q "MAIN$node.BAT" "$bat"; then
    crossed=$((crossed + 1))
  fi
done
crossed=$((crossed + $(grep -cvE "^[0-9]{2} ONE.TXT FIRST RUN$" "$log")))
# The shared files stay well-formed: whole records, the settings record whole.
bad=()
size() { stat -c %s "$1"; }
(($(size "$work/c/LAUNCHR/LAUNCHR.CF1") % 18527 == 0)) || bad+=(LAUNCHR.CF1)
(($(size "$work/c/LAUNCHR/LAUNCHR.CF2") % 82 == 0)) || bad+=(LAUNCHR.CF2)
(($(size "$work/c/LAUNCHR/LAUNCHR.CF0") == 104)) || bad+=(LAUNCHR.CF0)
cmp -s "$fixture/MENU.CF1" "$work/c/LAUNCHR/LAUNCHR.CF1" || bad+=("LAUNCHR.CF1 changed")
leftovers=$(find "$work/c" -name '.*.new' | wc -l)
((leftovers == 0)) || bad+=("$leftovers temporary files left")
echo "workstations $stations x $minutes min, folder $work"
echo "launches run $run, logged $logged, lost $lost, crossed $crossed; sessions failed $failed"
echo "shared files: ${bad[*]:-well-formed}"
[ "$lost" = 0 ] && [ "$crossed" = 0 ] && [ "$failed" = 0 ] && [ ${#bad[@]} = 0 ]
