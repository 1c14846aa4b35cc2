#!/usr/bin/env bash
# DOS programs on the PC. A hand-assembled .COM started from a menu entry runs in DOSBox (under
# SDL's dummy video driver) on the PC's own drives: the file it writes appears on the host folder,
# with its command tail, and LAUNCHR comes back on the same entry; DOSBox never reads the user's
# own configuration. A PC switched off, or killed, while DOSBox runs leaves nothing behind. Without
# dosbox, or without a display for it, one line says why.
# Usage: dos_program.sh LNRPC MENU_FIXTURE_DIR (KEEP=1 keeps the work folder to look at)
set -u
source "$(dirname "$0")/waits.sh"
lnrpc=$1 menus=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-dos.XXXXXX")
pc=
cleanup() {
  [ -n "$pc" ] && kill -9 "$pc" 2>/dev/null
  for p in $(dosboxes); do kill -9 "$p" 2>/dev/null; done
  [ -n "${KEEP:-}" ] && return; rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME/.dosbox" "$work/c" "$work/d" "$work/run" "$work/nobin"
mkfifo "$work/screen"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
# The DOSBox processes started for this test's PCs: their configuration is in its runtime folder.
dosboxes() {
  local p
  for p in $(pgrep -x dosbox); do
    tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q -- "-conf $work/run/" && echo "$p"
  done
}
# wait_until SECONDS COMMAND...: polls until COMMAND holds, for what no event tells this shell:
# that the PC's interpreter (no child of this shell) has started DOSBox.
wait_until() {
  local limit=$(($1 * 20))
  shift
  while ! "$@"; do
    limit=$((limit - 1))
    [ $limit -le 0 ] && return 1
    sleep 0.05
  done
}
no_dosbox_left() { [ -z "$(dosboxes)" ]; }
runtime_empty() { [ -z "$(ls -A "$work/run")" ]; }
# boot NAME SCRIPT_TEXT [ENV...]: runs a PC on the test's drives in the background.
boot() {
  local name=$1 text=$2
  shift 2
  printf '%s\n' "$text" >"$work/$name.lnr"
  (cd "$work" && exec env "$@" "$lnrpc" --headless --drive "C=$work/c" --drive "D=$work/d" \
    --clock "2026-12-20 10:00:00" --script "$work/$name.lnr") >"$work/$name.txt" 2>&1 &
  pc=$!
}
finish() { # finish NAME: waits for the PC and wants exit code 0
  wait "$pc"
  local rc=$?
  pc=
  [ $rc = 0 ] || fail "PC $1 ended with $rc: $(cat "$work/$1.txt")"
}

# HELLO.COM writes its command tail into OUT.TXT, through DOS:
#   100 B4 3C        mov ah,3Ch         create the file named at 123h
#   102 31 C9        xor cx,cx
#   104 BA 23 01     mov dx,0123h
#   107 CD 21        int 21h
#   109 72 13        jc 11Eh
#   10B 89 C3        mov bx,ax          its handle
#   10D B4 40        mov ah,40h         write the tail: its length at 80h, its bytes from 81h
#   10F 31 C9        xor cx,cx
#   111 8A 0E 80 00  mov cl,[0080h]
#   115 BA 81 00     mov dx,0081h
#   118 CD 21        int 21h
#   11A B4 3E        mov ah,3Eh         close
#   11C CD 21        int 21h
#   11E B8 00 4C     mov ax,4C00h       end
#   121 CD 21        int 21h
#   123 "OUT.TXT",0
printf '\xb4\x3c\x31\xc9\xba\x23\x01\xcd\x21\x72\x13\x89\xc3\xb4\x40\x31\xc9\x8a\x0e\x80\x00' \
  >"$work/d/HELLO.COM"
printf '\xba\x81\x00\xcd\x21\xb4\x3e\xcd\x21\xb8\x00\x4c\xcd\x21OUT.TXT\x00' >>"$work/d/HELLO.COM"
printf '\xeb\xfe' >"$work/d/SPIN.COM" # jmp $: never ends
: >"$work/d/EMPTY.COM"

# The menu's entry WRITE ONE (drive D:, the root) runs HELLO.COM with a tail.
for file in MENU.CF1 HELP.CF2 SETTINGS.CF0; do cp "$menus/$file" "$work/d/$file"; done
command_at=$(grep -a -o -b 'BYE.BAT' "$work/d/MENU.CF1" | head -n 1 | cut -d: -f1)
[ -n "$command_at" ] || fail "the menu fixture has no BYE.BAT entry"
printf '%-50s' 'HELLO.COM FROM THE MENU' |
  dd of="$work/d/MENU.CF1" bs=1 seek="${command_at:-0}" conv=notrunc status=none

# Configurations DOSBox would read if it were started without one of its own: they would leave a
# mark on C:.
user_config="[autoexec]
mount w \"$work/c\"
echo read > w:\\USERCONF.TXT"
printf '%s\n' "$user_config" >"$HOME/.dosbox/dosbox-0.74-3.conf"
printf '%s\n' "$user_config" >"$work/dosbox.conf"
printf '%s\n' "$user_config" >"$work/d/dosbox.conf"

prompt='wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000'

# Without dosbox along the host's PATH: one line naming the file, what it is and the package.
boot no_dosbox "$prompt
type D:\\HELLO abc{Enter}
wait-text \"HELLO.COM is a DOS program this PC cannot run itself (install dosbox)\"
type D:\\EMPTY{Enter}
wait-text \"EMPTY.COM is a DOS program this PC cannot run itself (the file is empty)\"
type exit{Enter}
wait-exit 5000" PATH="$work/nobin"
finish no_dosbox
[ -e "$work/d/OUT.TXT" ] && fail "HELLO.COM ran without dosbox"

if ! command -v dosbox >/dev/null; then
  echo "dosbox is not installed (scripts/deps.sh installs it): only the message was checked"
  exit $status
fi

# From the menu: DOSBox runs the program on the PC's drive, the launch batch file pauses as the
# settings ask, and LAUNCHR comes back on the entry.
boot menu "$prompt
type copy D:\\MENU.CF1 C:\\LAUNCHR\\LAUNCHR.CF1{Enter}
type copy D:\\HELP.CF2 C:\\LAUNCHR\\LAUNCHR.CF2{Enter}
type copy D:\\SETTINGS.CF0 C:\\LAUNCHR\\LAUNCHR.CF0{Enter}
type launchr{Enter}
wait-text \"ACME TEST OFFICE\" 20000
wait-text \"EXIT TO DOS\"
type {Enter}
wait-text \"MISSING PROGRAM\"
type {Down}{Enter}
wait-text \"Press any key to continue\" 30000
type {Enter}
wait-text \"MISSING PROGRAM\" 20000
type {F1}
wait-text \"WRITE ONE writes\"
type {Esc}
type {F10}
wait-text \"C:\\LAUNCHR>\" 10000
type exit{Enter}
wait-exit 5000" SDL_VIDEODRIVER=dummy
finish menu
if [ "$(od -An -c "$work/d/OUT.TXT" 2>/dev/null | tr -s ' ')" != \
  "$(printf ' FROM THE MENU' | od -An -c | tr -s ' ')" ]; then
  fail "OUT.TXT holds '$(cat "$work/d/OUT.TXT" 2>/dev/null)', not the tail ' FROM THE MENU'"
fi
[ -e "$work/c/USERCONF.TXT" ] && fail "DOSBox read a configuration of the user's"
[ "$(ls -A "$HOME/.dosbox")" = "dosbox-0.74-3.conf" ] || fail "DOSBox wrote into ~/.dosbox"
no_dosbox_left || fail "DOSBox still runs after the PC switched off"
runtime_empty || fail "the PC left its runtime folder behind: $(ls -A "$work/run")"

# A PC without a window runs DOSBox only when SDL_VIDEODRIVER is set for it; switched off from
# the host while DOSBox runs a program that never ends, it ends DOSBox too.
hold='wait-text "SPIN.COM is a DOS program: it runs in DOSBox."
dump-text '"$work"'/screen
wait 60000'
boot switched_off "$prompt
type D:\\HELLO{Enter}
wait-text \"HELLO.COM is a DOS program this PC cannot run itself (no display for dosbox)\"
type set SDL_VIDEODRIVER=dummy{Enter}
type D:\\SPIN{Enter}
$hold" -u SDL_VIDEODRIVER
await_text "$work/screen" "$pc" 30 "$work/spinning.txt" ||
  fail "SPIN.COM did not start: $(cat "$work/switched_off.txt")"
wait_until 10 test -n "$(dosboxes)" || fail "no DOSBox runs SPIN.COM"
mapfile -t boxes < <(dosboxes)
kill -TERM "$pc"
finish switched_off
await_end 10 "${boxes[@]}" && no_dosbox_left ||
  fail "DOSBox still runs after its PC was switched off"
runtime_empty || fail "the PC left its runtime folder behind: $(ls -A "$work/run")"

# Killed outright: the interpreter dies with the PC, and DOSBox with the interpreter.
boot killed "$prompt
type D:\\SPIN{Enter}
$hold" SDL_VIDEODRIVER=dummy
await_text "$work/screen" "$pc" 30 "$work/spinning.txt" ||
  fail "SPIN.COM did not start: $(cat "$work/killed.txt")"
wait_until 10 test -n "$(dosboxes)" || fail "no DOSBox runs SPIN.COM"
mapfile -t boxes < <(dosboxes)
exec 3>&2 2>/dev/null # the shell's own "Killed" notice says nothing here
kill -9 "$pc"
wait "$pc"
exec 2>&3 3>&-
pc=
await_end 10 "${boxes[@]}" && no_dosbox_left ||
  fail "DOSBox still runs after its PC was killed"
# The next PC to boot removes the runtime folder the killed one left.
boot next "$prompt
type exit{Enter}
wait-exit 5000"
finish next
runtime_empty || fail "the killed PC's runtime folder is still there: $(ls -A "$work/run")"

[ $status = 0 ] && echo "DOS programs: DOSBox ran them on the PC's drives; messages without it"
exit $status
