#!/usr/bin/env bash
# Menus as text end to end: a fresh PC's menu tree is written as a TOML file, applied back (the
# menu and help files stay byte for byte), changed in the text (a new sub-menu with a program and
# help lines), applied, and the PC boots into the new tree and starts the new entry.
# Usage: menu_text.sh LNRPC LNRMENU
set -u
lnrpc=$(realpath "$1") lnrmenu=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-menutext.XXXXXX")
fail() {
  echo "FAIL: $*"
  echo "(files kept in $work)"
  exit 1
}
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share LANG=C.UTF-8
mkdir -p "$HOME"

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

"$lnrmenu" export "$work/tree.toml" || fail "export failed"
grep -q 'title = "MAIN MENU"' "$work/tree.toml" || { cat "$work/tree.toml"; fail "no main menu in the text"; }
before=$(md5sum <"$menu")
"$lnrmenu" apply "$work/tree.toml" >"$work/apply.txt" 2>&1 || { cat "$work/apply.txt"; fail "apply failed"; }
[ "$(md5sum <"$menu")" = "$before" ] || fail "applying the exported tree changed the menu file"
"$lnrmenu" export >"$work/again.toml" || fail "export to standard output failed"
cmp -s "$work/tree.toml" "$work/again.toml" || fail "the second export differs"

# A new sub-menu in the text, with a program of the host and its help.
cat >"$work/bin.sh" <<EOF
#!/bin/sh
echo "RAN FROM THE APPLIED MENU" >"$work/ran.txt"
echo "RAN FROM THE APPLIED MENU"
read line
EOF
chmod +x "$work/bin.sh"
mkdir -p "$HOME/tools" && cp "$work/bin.sh" "$HOME/tools/SAYHI.EXE"
cat >>"$work/tree.toml" <<'EOF'

[[menu]]
id = "office"
title = "OFFICE TOOLS"

  [[menu.entry]]
  kind = "program"
  description = "SAY HELLO"
  drive = "D"
  directory = "TOOLS"
  command = "SAYHI.EXE"
  help = ["Says hello from the host."]
EOF
# The link from the main menu goes in as its first entry, right below its title.
sed -i '/^title = "MAIN MENU"$/a\\n  [[menu.entry]]\n  kind = "submenu"\n  description = "OFFICE"\n  submenu = "office"' "$work/tree.toml"
"$lnrmenu" apply --dry-run "$work/tree.toml" >"$work/dry.txt" 2>&1 || { cat "$work/dry.txt"; fail "dry run failed"; }
grep -q '"OFFICE TOOLS": new' "$work/dry.txt" || { cat "$work/dry.txt"; fail "the dry run does not list the new menu"; }
[ "$(md5sum <"$menu")" = "$before" ] || fail "the dry run wrote the menu file"
"$lnrmenu" apply "$work/tree.toml" >"$work/apply.txt" 2>&1 || { cat "$work/apply.txt" "$work/tree.toml"; fail "apply failed"; }

cat >"$work/menu.lnr" <<'EOF'
wait-text "OFFICE" 20000
type {Enter}
wait-text "SAY HELLO" 10000
type {Enter}
wait-text "RAN FROM THE APPLIED MENU" 10000
type {Enter}
wait-text "SAY HELLO" 20000
type {Esc}
wait-text "EXIT TO DOS" 10000
type {End}{Enter}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
EOF
(cd "$work" && "$lnrpc" --headless --script "$work/menu.lnr") >"$work/menu.txt" 2>&1 ||
  { cat "$work/menu.txt"; fail "the PC did not show or start the applied menu"; }
grep -qx "RAN FROM THE APPLIED MENU" "$work/ran.txt" 2>/dev/null || fail "the applied entry did not run"
rm -rf "$work"
echo "exported, applied unchanged, changed in the text, applied, shown and started"
