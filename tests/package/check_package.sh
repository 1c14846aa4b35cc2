#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, checks it with lintian and its manual pages
# with man, extracts it with dpkg-deb into a temporary folder and boots the PC from there, headless,
# to LAUNCHR's main menu on a fresh C: drive.
# Usage: check_package.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lnr-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.txt" 2>&1 ||
  { cat "$work/cpack.txt"; fail "cpack could not build the package"; }
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package was built"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libpng libc6 libstdc++; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

suggests=$(dpkg-deb -f "$deb" Suggests)
[[ $suggests == *dosbox* ]] || fail "Suggests lacks dosbox, which runs DOS programs: $suggests"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt"; fail "lintian reports errors"; }
grep '^E:' "$work/lintian.txt" && fail "lintian reports errors"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
for file in usr/bin/lnrpc usr/bin/command usr/bin/launchr usr/bin/vgaconv usr/bin/lnrmenu \
  usr/share/launchr/TITLE1.VGA usr/share/launchr/password.scr \
  usr/share/applications/lnrpc.desktop usr/share/icons/hicolor/64x64/apps/lnrpc.png \
  usr/share/doc/launchr/copyright; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done

# Every manual page renders without a warning.
for page in lnrpc vgaconv lnrmenu launchr command; do
  man_file=$root/usr/share/man/man1/$page.1.gz
  [ -e "$man_file" ] || fail "the package lacks the manual page $page(1)"
  warnings=$(MANWIDTH=80 man --warnings -l "$man_file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1.gz warns: $warnings"
  MANWIDTH=80 man -l "$man_file" 2>/dev/null | grep -q "^SEE ALSO" || fail "$page(1) did not render"
done

# The installed PC provisions its drive from /usr/share/launchr and boots to the main menu.
home=$work/home
mkdir -p "$home"
cat >"$work/boot.lnr" <<'SCRIPT'
wait-text "EXIT TO DOS" 20000
type {F10}
wait-text "C:\LAUNCHR>" 10000
type exit{Enter}
wait-exit 5000
SCRIPT
(cd "$work" && env -u XDG_DATA_HOME HOME="$home" "$root/usr/bin/lnrpc" --headless \
  --clock "2026-12-20 10:00:00" --script "$work/boot.lnr") >"$work/boot.txt" 2>&1 ||
  { cat "$work/boot.txt"; fail "the installed PC did not boot to the main menu"; }
drive=$home/.local/share/launchr/drive_c
for file in COMMAND AUTOEXEC.BAT LAUNCHR/LAUNCHR LAUNCHR/TITLE1.VGA LAUNCHR/PASSWORD.SCR; do
  [ -e "$drive/$file" ] || fail "the installed PC's drive lacks $file"
done
cmp -s "$drive/LAUNCHR/TITLE1.VGA" "$root/usr/share/launchr/TITLE1.VGA" ||
  fail "the drive's TITLE1.VGA is not the installed one"
echo "package $(basename "$deb"): lintian clean of errors, manual pages render, boots installed"
