#!/usr/bin/env bash
# lnrpc's command line as a user meets it: help and version, and bad options refused with a
# message and exit code 2 before anything boots.
# Usage: check_options.sh LNRPC
set -u
lnrpc=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-options.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
status=0
expect() {  # expect CODE TEXT-IN-OUTPUT ARGS...
  local code=$1 text=$2
  shift 2
  local out rc
  out=$("$lnrpc" "$@" 2>&1)
  rc=$?
  if [ "$rc" != "$code" ] || [[ "$out" != *"$text"* ]]; then
    echo "lnrpc $*: exit $rc (wanted $code), said: $out (wanted \"$text\")"
    status=1
  fi
}
expect 0 "--drive L=DIR" --help
expect 0 "lnrpc " --version
expect 2 "unknown option --frobnicate" --frobnicate
expect 2 "unexpected argument" stray
expect 2 "--drive wants L=DIR" --drive C
expect 2 "drive F:" --headless --drive "F=$work/nowhere"
expect 2 "--node" --node 123
expect 2 "--vnc-max-viewers wants a number" --vnc 5901 --vnc-max-viewers 0
expect 2 "--clock" --clock "2024-02-30 10:00:00"
expect 2 "needs a value" --lpt1
expect 2 "a headless PC needs a script" --headless --drive "C=$work/c"
expect 2 "cannot read the script" --script "$work/missing.lnr"
printf 'bogus line\n' >"$work/bad.lnr"
expect 2 "line 1: unknown command" --script "$work/bad.lnr" --drive "C=$work/c"
# Nothing was set up or booted for any of these.
if [ -e "$work/c" ] || [ -e "$HOME/.local/share/launchr" ]; then
  echo "a refused command line set up a drive"
  status=1
fi
exit $status
