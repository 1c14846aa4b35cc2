#!/usr/bin/env bash
# Printer ports as a user meets them: without --lpt1, LPT1 leads to a file in the documents folder
# when the host has no default printer, and to lp when lpstat names one; a port whose command
# fails, and one that leads nowhere, say why on lnrpc's standard error and in the PC's log file.
# Usage: printer_ports.sh LNRPC
set -u
lnrpc=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-printers.XXXXXX")
fail() {
  echo "FAIL: $*"
  echo "(files kept in $work)"
  exit 1
}
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/state
mkdir -p "$HOME" "$work/bin"
cat >"$work/print.lnr" <<'SCRIPT'
wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type echo to the first port> LPT1{Enter}
type echo to the second port> LPT2{Enter}
type echo to the third port> LPT3{Enter}
type echo done{Enter}
wait-text "C:\LAUNCHR>echo done\ndone" 10000
type exit{Enter}
wait-exit 5000
SCRIPT
run() {  # NAME, then options
  local name=$1
  shift
  (cd "$work" && "$lnrpc" --headless --script "$work/print.lnr" "$@") >"$work/$name.txt" 2>&1 ||
    { cat "$work/$name.txt"; fail "$name: the PC did not run the script"; }
}
has() {  # FILE TEXT
  grep -qF -- "$2" "$1" || { cat "$1"; fail "$1 lacks \"$2\""; }
}

# No default printer on the host: LPT1 is a file of the user's.
printf '#!/bin/sh\necho "no system default destination"\n' >"$work/bin/lpstat"
chmod +x "$work/bin/lpstat"
PATH=$work/bin:/usr/bin:/bin run file --lpt2 '|tr a-z A-Z > /tmp/x'
documents=$HOME/Documents/printer-LPT1.txt
has "$work/file.txt" "lnrpc: LPT1 leads to the file $documents"
has "$work/file.txt" "lnrpc: LPT2: tr ended with exit code 1: tr: extra operand"
has "$work/file.txt" "lnrpc: LPT3: leads nowhere (lnrpc --lpt3 FILE or --lpt3 '|COMMAND')"
has "$documents" "to the first port"
log=$work/state/launchr/lnrpc-01.log
has "$log" "LPT2: tr ended with exit code 1"
has "$log" "LPT3: leads nowhere"

# A default printer: what is printed goes to lp.
cat >"$work/bin/lpstat" <<'FAKE'
#!/bin/sh
[ "$1" = -d ] && echo "system default destination: office"
FAKE
cat >"$work/bin/lp" <<FAKE
#!/bin/sh
cat >>"$work/lp-out.txt"
FAKE
chmod +x "$work/bin/lpstat" "$work/bin/lp"
PATH=$work/bin:/usr/bin:/bin run cups
has "$work/cups.txt" "lnrpc: LPT1 leads to the default printer office (CUPS, |lp)"
has "$work/lp-out.txt" "to the first port"
PATH=$work/bin:/usr/bin:/bin "$lnrpc" --help >"$work/help.txt" 2>&1
has "$work/help.txt" "On this host LPT1 leads to the default printer office"
rm -rf "$work"
echo "LPT1 to a file and to lp, failures told"
