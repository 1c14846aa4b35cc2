#!/usr/bin/env bash
# A PC killed outright (SIGKILL): its interpreter and LAUNCHR end with it, a program started by
# hand on the block it left refuses to run there, and the next PC to boot removes that block.
# Usage: dead_pc.sh LNRPC
set -u
source "$(dirname "$0")/waits.sh"
lnrpc=$1
bin=$(cd "$(dirname "$lnrpc")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-dead-pc.XXXXXX")
pc=
garbled=/dev/shm/lnrpc-garbled-$$
cleanup() {
  [ -n "$pc" ] && kill -9 "$pc" 2>/dev/null
  for p in ${command_pid:-} ${launchr_pid:-}; do ended "$p" || kill -9 "$p" 2>/dev/null; done
  rm -f "$garbled"
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME" "$work/c"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

mkfifo "$work/screen"
cat >"$work/up.lnr" <<SCRIPT
wait-text "EXIT TO DOS" 20000
dump-text $work/screen
wait 60000
SCRIPT
"$lnrpc" --headless --drive "C=$work/c" --script "$work/up.lnr" >"$work/out.txt" 2>&1 &
pc=$!
await_text "$work/screen" "$pc" 30 "$work/up.txt" ||
  fail "the main menu did not come up: $(cat "$work/out.txt")"
command_pid=$(pgrep -P "$pc" | head -n 1)
launchr_pid=$(pgrep -P "${command_pid:-0}" | head -n 1)
[ -n "$command_pid" ] && [ -n "$launchr_pid" ] || fail "no interpreter and LAUNCHR under the PC"
block=$(tr '\0' '\n' <"/proc/$command_pid/environ" | sed -n 's/^LNRPC_SHM=\/\?//p')
[ -n "$block" ] && [ -e "/dev/shm/$block" ] || fail "no shared block for the PC"

exec 3>&2 2>/dev/null  # the shell's own "Killed" notice says nothing here
kill -9 "$pc"
wait "$pc"
exec 2>&3 3>&-
pc=
await_end 10 "$command_pid" || fail "the interpreter still runs after its PC was killed"
await_end 10 "$launchr_pid" || fail "LAUNCHR still runs after its PC was killed"
# Another PC booting meanwhile (the test suite runs many at once) may already have removed the dead
# block, as it should; the checks on it below then see a missing block, which is refused the same way.

# Started by hand on the dead PC's block, or on one of random bytes: the same message as outside
# any PC, and exit code 1, at once.
head -c 200000 /dev/urandom >"$garbled"
for handle in "$block" "${garbled#/dev/shm/}"; do
  out=$(cd "$work" && LNRPC_SHM=$handle timeout 10 "$bin/launchr" 1 2>&1)
  rc=$?
  [ $rc = 1 ] || fail "launchr on block $handle: exit code $rc, wanted 1 ($out)"
  [[ "$out" == *"Start the PC with"* ]] || fail "launchr on block $handle said: $out"
done
# (Another PC booting meanwhile may have removed the block already.)
said=$(cd "$work" && LNRPC_SHM=$block timeout 10 "$bin/launchr" 1 2>&1)
[[ "$said" == *"no longer running"* ]] || [ ! -e "/dev/shm/$block" ] ||
  fail "launchr on the dead PC's block does not say why it cannot use it"

# The next PC removes the dead one's block and boots as usual.
cat >"$work/next.lnr" <<SCRIPT
wait-text "EXIT TO DOS" 20000
SCRIPT
"$lnrpc" --headless --drive "C=$work/c" --script "$work/next.lnr" >"$work/next.txt" 2>&1 ||
  fail "the next PC did not boot: $(cat "$work/next.txt")"
[ -e "/dev/shm/$block" ] && fail "the next PC left the dead PC's block /dev/shm/$block"
exit $status
