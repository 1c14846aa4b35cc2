#!/usr/bin/env bash
# lnrmenu end to end: a folder of sample desktop entries (a graphical one, a terminal one, hidden
# ones, one with a long command, 120 games) is imported into a fresh PC's menu; the menu file's
# bytes are read back; importing again changes nothing; then the PC boots headless, its main menu
# shows the categories, and two imported entries launch their program, one through its batch file.
# Usage: menu_import.sh LNRPC LNRMENU
set -u
source "$(dirname "$0")/waits.sh"
lnrpc=$(realpath "$1") lnrmenu=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-import.XXXXXX")
fail() {
  echo "FAIL: $*"
  echo "(files kept in $work)"
  exit 1
}

export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_DATA_DIRS=$work/share
export XDG_CURRENT_DESKTOP=LNRTEST LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
apps=$work/share/applications
mkdir -p "$apps" "$work/bin" "$HOME"
marks=$work/marks.txt
# The stand-in for the host's programs stays on the PC's screen until Enter is pressed there, so a
# script sees what it wrote before the menu comes back.
cat >"$work/bin/hellogui" <<EOF
#!/bin/sh
echo "hello \$*" >>"$marks"
echo "HELLO FROM THE HOST"
read -r answer
EOF
cp "$work/bin/hellogui" "$work/bin/termtool"
# A program whose host name has an extension DOS does not run (as ImageMagick's display-im6.q16).
cp "$work/bin/hellogui" "$work/bin/viewer.q16"
chmod +x "$work/bin/hellogui" "$work/bin/termtool" "$work/bin/viewer.q16"
export PATH=$work/bin:$PATH

entry() {  # FILE, then the lines after the group header
  local file=$1
  shift
  printf '[Desktop Entry]\nType=Application\n' >"$apps/$file"
  printf '%s\n' "$@" >>"$apps/$file"
}
entry hello.desktop "Name=Hello Window" "Name[de]=Hallo Fenster" "Exec=hellogui %U" \
  "Categories=GTK;Utility;"
entry term.desktop "Name=Terminal Tool" "Exec=termtool --flag %f" "Terminal=true" \
  "Categories=System;"
entry hidden.desktop "Name=Hidden Thing" "Exec=hellogui" "NoDisplay=true" "Categories=Utility;"
entry gone.desktop "Name=Gone" "Exec=hellogui" "Hidden=true" "Categories=Utility;"
entry elsewhere.desktop "Name=Elsewhere" "Exec=hellogui" "OnlyShowIn=NoSuchDesktop;" \
  "Categories=Utility;"
entry viewer.desktop "Name=Picture Viewer" "Exec=viewer.q16 -nostdin %f" "Categories=Utility;"
entry missing.desktop "Name=Not Installed" "Exec=no-such-program-here" "Categories=Utility;"
entry long.desktop "Name=Long Command" \
  "Exec=hellogui --a-rather-long-option=with-a-value-that-goes-on-and-on" "Categories=Utility;"
for n in $(seq -w 1 120); do
  entry "game-$n.desktop" "Name=Game $n" "Exec=hellogui game-$n" "Categories=Game;"
done

# A fresh PC sets up its C: drive and LAUNCHR its menu file.
cat >"$work/boot.lnr" <<'EOF'
wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
EOF
(cd "$work" && "$lnrpc" --headless --script "$work/boot.lnr") >"$work/boot.txt" 2>&1 ||
  { cat "$work/boot.txt"; fail "the PC did not set up its drive"; }
folder=$HOME/.local/share/launchr/drive_c/LAUNCHR
menu=$(ls "$folder"/[Ll][Aa][Uu][Nn][Cc][Hh][Rr].[Cc][Ff]1 2>/dev/null | head -n 1)
[ -n "$menu" ] || fail "LAUNCHR made no menu file"
empty=$(cat "$menu" | md5sum)

# --dry-run prints the tree and writes nothing.
LANGUAGE=de "$lnrmenu" import --dry-run >"$work/dry.txt" 2>&1 || { cat "$work/dry.txt"; fail "--dry-run failed"; }
for line in "MAIN MENU" "  ACCESSORIES" "    HALLO FENSTER" "    PICTURE VIEWER" "  GAMES" "      GAME 120" "  SYSTEM" \
  "skipped hidden.desktop" "skipped elsewhere.desktop"; do
  grep -qF -- "$line" "$work/dry.txt" || { cat "$work/dry.txt"; fail "--dry-run lacks \"$line\""; }
done
grep -q "NOT INSTALLED\|HIDDEN THING\|ELSEWHERE\|GONE" "$work/dry.txt" && fail "--dry-run shows a skipped entry"
[ "$(md5sum <"$menu")" = "$empty" ] || fail "--dry-run changed the menu file"

# The import runs while a PC shows its main menu: the PC is told and shows the new menus at once.
mkfifo "$work/at-menu"
cat >"$work/watch.lnr" <<EOF
wait-text "EXIT TO DOS" 20000
dump-text $work/at-menu
wait-text "ACCESSORIES" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
EOF
(cd "$work" && "$lnrpc" --headless --script "$work/watch.lnr") >"$work/watch.txt" 2>&1 &
watcher=$!
await_text "$work/at-menu" "$watcher" 20 "$work/at-menu.txt" ||
  { kill "$watcher" 2>/dev/null; cat "$work/watch.txt"; fail "the PC did not show its menu"; }
LANGUAGE=de "$lnrmenu" import >"$work/import.txt" 2>&1 || { cat "$work/import.txt"; fail "the import failed"; }
grep -qF "told the running PCs on this drive (workstation 01)" "$work/import.txt" ||
  { cat "$work/import.txt"; fail "lnrmenu did not tell the running PC"; }
wait "$watcher" || { cat "$work/watch.txt"; fail "the running PC did not show the new menus"; }

# The menu file's bytes: records of 18527 bytes, entries of 183 at 44 + 183 * (i - 1).
field() {  # RECORD ENTRY OFFSET WIDTH (ENTRY 0: the record's head)
  local at=$((($1 - 1) * 18527 + $3))
  [ "$2" -gt 0 ] && at=$((at + 44 + ($2 - 1) * 183))
  dd if="$menu" bs=1 skip="$at" count="$4" 2>/dev/null | sed 's/ *$//'
}
number() {  # RECORD ENTRY OFFSET: a 16-bit little-endian integer
  local at=$((($1 - 1) * 18527 + $3))
  [ "$2" -gt 0 ] && at=$((at + 44 + ($2 - 1) * 183))
  od -An -tu2 -j "$at" -N 2 "$menu" | tr -d ' '
}
expect() {  # WHAT GOT WANTED
  [ "$2" = "$3" ] || fail "$1: \"$2\", expected \"$3\""
}
expect "main menu entry 1" "$(field 1 1 0 40)" "ACCESSORIES"
expect "its kind" "$(field 1 1 141 1)" "S"
expect "its mark" "$(field 1 1 153 30)" "LNRMENU S"
expect "main menu entry 2" "$(field 1 2 0 40)" "GAMES"
expect "main menu entry 3" "$(field 1 3 0 40)" "SYSTEM"
expect "main menu entry 4" "$(field 1 4 141 1)" ""
acc=$(number 1 1 142) games=$(number 1 2 142) sys=$(number 1 3 142)
expect "ACCESSORIES title" "$(field "$acc" 0 0 40)" "ACCESSORIES"
expect "ACCESSORIES parent" "$(number "$acc" 0 40)/$(number "$acc" 0 42)" "1/1"
expect "graphical entry" "$(field "$acc" 1 0 40)" "HALLO FENSTER"
expect "its drive" "$(field "$acc" 1 40 1)" "Z"
expect "its command" "$(field "$acc" 1 91 50)" "HELLOGUI.EXE"
expect "its kind" "$(field "$acc" 1 141 1)" "P"
expect "its mark" "$(field "$acc" 1 153 30)" "LNRMENU G"
directory=$(field "$acc" 1 41 50)
[[ $directory == TMP\\*\\BIN || $directory == *\\BIN ]] || fail "its directory: $directory"
expect "long entry" "$(field "$acc" 2 0 40)" "LONG COMMAND"
expect "its drive" "$(field "$acc" 2 40 1)" "C"
expect "its directory" "$(field "$acc" 2 41 50)" "LAUNCHR"
batch=$(field "$acc" 2 91 50)
[[ $batch =~ ^LM[0-9A-F]{6}\.BAT$ ]] || fail "its command: $batch"
[ -f "$folder/$batch" ] || fail "no batch file $batch"
tr -d '\r' <"$folder/$batch" | grep -qxF "Z:\\$directory\\HELLOGUI.EXE --a-rather-long-option=with-a-value-that-goes-on-and-on" ||
  { cat "$folder/$batch"; fail "the batch file does not run the program"; }
expect "dotted program's entry" "$(field "$acc" 3 0 40)" "PICTURE VIEWER"
viewer=$(field "$acc" 3 91 50)
[[ $viewer =~ ^VIEW~[0-9A-Z]{3}\.EXE\ -nostdin$ ]] || fail "its command: $viewer"
expect "ACCESSORIES entry 4" "$(field "$acc" 4 141 1)" ""
expect "terminal entry" "$(field "$sys" 1 0 40)" "TERMINAL TOOL"
expect "its command" "$(field "$sys" 1 91 50)" "TERMTOOL.EXE --flag"
expect "its mark" "$(field "$sys" 1 153 30)" "LNRMENU T"
expect "GAMES entry 1" "$(field "$games" 1 0 40)" "GAME 001"
expect "GAMES entry 99" "$(field "$games" 99 0 40)" "GAME 099"
expect "GAMES entry 99 command" "$(field "$games" 99 91 50)" "HELLOGUI.EXE game-099"
expect "GAMES entry 100" "$(field "$games" 100 0 40)/$(field "$games" 100 141 1)" "MORE/S"
more=$(number "$games" 100 142)
expect "MORE title" "$(field "$more" 0 0 40)" "MORE"
expect "MORE parent" "$(number "$more" 0 40)/$(number "$more" 0 42)" "$games/100"
expect "MORE entry 21" "$(field "$more" 21 0 40)" "GAME 120"
expect "MORE entry 22" "$(field "$more" 22 141 1)" ""
size=$(stat -c %s "$menu")
[ $((size % 18527)) = 0 ] || fail "the menu file is $size bytes, no whole number of records"

# Importing again writes the same bytes.
before=$(md5sum <"$menu")
LANGUAGE=de "$lnrmenu" import >"$work/again.txt" 2>&1 || { cat "$work/again.txt"; fail "the second import failed"; }
[ "$(md5sum <"$menu")" = "$before" ] || fail "importing again changed the menu file"

# The PC shows the categories and launches imported entries.
cat >"$work/menu.lnr" <<'EOF'
wait-text "EXIT TO DOS" 20000
wait-text "ACCESSORIES" 10000
wait-text "GAMES" 10000
wait-text "SYSTEM" 10000
type {Enter}
wait-text "PREVIOUS MENU"
wait-text "HALLO FENSTER" 10000
wait-text "LONG COMMAND" 10000
type {Enter}
wait-text "HELLO FROM THE HOST" 10000
type {Enter}
wait-text "PREVIOUS MENU" 20000
type {Down}{Enter}
wait-text "HELLO FROM THE HOST" 10000
type {Enter}
wait-text "PREVIOUS MENU" 20000
type {Down}{Enter}
wait-text "HELLO FROM THE HOST" 10000
type {Enter}
wait-text "PREVIOUS MENU" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
EOF
(cd "$work" && "$lnrpc" --headless --script "$work/menu.lnr") >"$work/menu.txt" 2>&1 ||
  { cat "$work/menu.txt"; fail "the PC did not launch the imported entries"; }
printf 'hello \nhello --a-rather-long-option=with-a-value-that-goes-on-and-on\nhello -nostdin\n' \
  >"$work/want.txt"
cmp -s "$marks" "$work/want.txt" || { cat "$marks"; fail "the programs did not run as imported"; }
rm -rf "$work"
echo "imported, read back, re-imported unchanged, launched"
