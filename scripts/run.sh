#!/usr/bin/env bash
# Installs what is missing, builds, and boots the PC with LAUNCHR: in a window when there is a
# display, otherwise headless running the demo script, which leaves a screenshot behind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
bin=build/default/bin
if [ -x "$bin/lnrpc" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin/lnrpc" "$@"
  fi
  echo "No display found: running the headless demo instead (screenshot in build/default/demo.png)."
  exec "$bin/lnrpc" --headless --script scripts/demo.lnr "$@"
fi
echo "Built: $(ls "$bin" 2>/dev/null | tr '\n' ' ')"
