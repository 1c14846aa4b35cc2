#!/usr/bin/env bash
# Runs every checker over the tracked sources and says OK or FAIL for each.
set -u
cd "$(dirname "$0")/.."
status=0
check() {  # $1 = name, rest = command
  local name=$1
  shift
  if out=$("$@" 2>&1); then
    echo "OK    $name"
  else
    echo "FAIL  $name"
    printf '%s\n' "$out" | head -n 30 | sed 's/^/      /'
    status=1
  fi
}
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
mapfile -t shells < <(git ls-files '*.sh' .ci/run)
check clang-format clang-format --dry-run --Werror "${sources[@]}"
check "shell syntax" bash -c 'for f; do bash -n "$f" || exit 1; done' _ "${shells[@]}"
if command -v cppcheck >/dev/null; then
  check cppcheck cppcheck --quiet --error-exitcode=1 --language=c++ --std=c++20 \
    --suppress=missingIncludeSystem -I src src
fi
exit $status
