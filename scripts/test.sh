#!/usr/bin/env bash
# Installs what is missing, builds the normal, the sanitizer and the clang build and runs every
# test in each, then builds the fuzz targets and runs each for a short smoke over its corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
for preset in default asan clang fuzz; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
