#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail
packages=(cmake g++ make pkg-config git libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev
          libx11-dev libxtst-dev libpng-dev zlib1g-dev console-data xvfb xauth clang libclang-rt-14-dev
          libvncserver-dev novnc websockify chromium chromium-driver python3
          libvterm-dev less nano vim dialog ncurses-bin ncurses-base
          libglib2.0-dev libtomlplusplus-dev scdoc dpkg-dev file fakeroot lintian man-db
          dosbox)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  # Other package installs may run at the same moment: wait for the package lock instead of failing.
  lock=(-o DPkg::Lock::Timeout=600)
  "${sudo_cmd[@]}" apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${lock[@]}" install -y -qq \
    --no-install-recommends \
    "${missing[@]}"
fi
