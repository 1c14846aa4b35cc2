#!/usr/bin/env bash
# Takes the README's pictures of LAUNCHR's screens again (docs/screenshots): a fresh PC with an
# office menu applied from text, D: holding a small tree of programs, and a headless script that
# opens each screen and keeps its picture. The console pictures (less, dialog, nano) are not
# taken here. Run from the project folder after a build: scripts/screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build/default}
lnrpc=$(realpath "$build/bin/lnrpc")
lnrmenu=$(realpath "$build/bin/lnrmenu")
out=$(realpath docs/screenshots)
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share LANG=C.UTF-8
mkdir -p "$HOME" "$work/d"
cp -R tests/e2e/fixtures/owner_screens/D/. "$work/d/"
rm -f "$work/d/"*.png
run() { (cd "$work" && "$lnrpc" --headless --drive "D=$work/d" --clock "2026-12-20 10:09:00" --script "$1"); }

cat >"$work/boot.lnr" <<'EOF'
wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
EOF
run "$work/boot.lnr" >/dev/null

cat >"$work/menu.toml" <<'EOF'
[[menu]]
record = 1
title = "MAIN MENU"

  [[menu.entry]]
  kind = "submenu"
  description = "WORD PROCESSING"
  submenu = "words"

  [[menu.entry]]
  kind = "program"
  description = "SPREADSHEETS"
  drive = "C"
  directory = "OFFICE"
  command = "SHEETS.EXE"
  help = ["The office's spreadsheets.", "", "Ask the office manager for a copy of last year's."]

  [[menu.entry]]
  kind = "program"
  description = "ACCOUNTS"
  drive = "C"
  directory = "OFFICE"
  command = "ACCOUNTS.EXE"

  [[menu.entry]]
  kind = "program"
  description = "PAYROLL"
  drive = "C"
  directory = "OFFICE"
  command = "PAYROLL.EXE"

  [[menu.entry]]
  kind = "program"
  description = "DATABASE"
  drive = "C"
  directory = "OFFICE"
  command = "DATABASE.EXE"

  [[menu.entry]]
  kind = "program"
  description = "COMMUNICATIONS"
  drive = "C"
  directory = "OFFICE"
  command = "TERMINAL.EXE"

  [[menu.entry]]
  kind = "program"
  description = "UTILITIES"
  drive = "C"
  directory = "OFFICE"
  command = "TOOLS.EXE"

[[menu]]
id = "words"
title = "WORD PROCESSING"

  [[menu.entry]]
  kind = "program"
  description = "LETTERS"
  drive = "C"
  directory = "OFFICE"
  command = "LETTERS.EXE"

  [[menu.entry]]
  kind = "program"
  description = "REPORTS"
  drive = "C"
  directory = "OFFICE"
  command = "REPORTS.EXE"

  [[menu.entry]]
  kind = "program"
  description = "MAILING LABELS"
  drive = "C"
  directory = "OFFICE"
  command = "LABELS.EXE"
EOF
"$lnrmenu" apply "$work/menu.toml" >/dev/null

cat >"$work/shots.lnr" <<EOF
wait-text "WORD PROCESSING" 20000
wait 1000
screenshot $out/main_menu.png
type {Enter}
wait-text "MAILING LABELS"
wait 500
screenshot $out/sub_menu.png
type {Esc}
wait-text "SPREADSHEETS"
type {Ctrl+C}
wait-text "POP-UP CALCULATOR"
type 12+3=
wait 500
screenshot $out/calculator.png
type {Esc}
wait 500
type {Ctrl+D}
wait-text "SET THE DATE"
wait 500
screenshot $out/date.png
type {Esc}
wait 500
type {Down}{Enter}
wait-text "Unable to run this option"
wait 500
screenshot $out/unable.png
type {Enter}
wait 500
type {F2}
wait-text "MENU MAINTENANCE"
wait-text "SPREADSHEETS"
type {Down}
wait 500
screenshot $out/maintenance.png
type {F6}
wait-text "ENTRY OPTIONS"
type {F2}
wait-text "office manager" 3000
wait 500
screenshot $out/help_editor.png
type {Esc}
wait 300
type {Esc}
wait 300
type {Tab}D{F9}
wait-text "ROOT DIRECTORY"
type {Down}{Down}{Tab}
wait-text "galculator"
wait 500
screenshot $out/browser.png
type {Esc}
wait 300
type {Esc}
wait-text "Are you sure"
type Y
wait-text "EXIT TO DOS"
type {F3}
wait-text "SETUP OPTIONS"
wait 500
screenshot $out/setup.png
type {F9}
wait-text "PRINT"
wait 500
screenshot $out/printing.png
type {Esc}
wait 300
type {Esc}
wait 500
type {F4}
wait-text "COLOR SETUP"
wait 500
screenshot $out/colour_setup.png
type {Esc}
wait-text "EXIT TO DOS"
EOF
run "$work/shots.lnr"
echo "Pictures taken again in $out"
