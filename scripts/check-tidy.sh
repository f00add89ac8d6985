#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over every source file of src/, as many at once as there are
# cores (VORN_TIDY_JOBS sets how many), and fails on any finding. Arguments, if any, name the files
# to check instead. The compilation database comes
# from a build tree of its own (VORN_TIDY_BUILD_DIR, default build-tidy) that is configured, never
# built: clang as the compiler, so that the flags are clang's, and every file compiled on its own
# (no unity batches, no precompiled headers).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-tools.sh
clang_tidy=${CLANG_TIDY:-$(vorn_clang_tool clang-tidy)}
build=${VORN_TIDY_BUILD_DIR:-build-tidy}
jobs=${VORN_TIDY_JOBS:-$(nproc)}
start=$(date +%s)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVORN_UNITY_BUILD=OFF -DVORN_PRECOMPILED_HEADERS=OFF -DVORN_BENCH=OFF >/dev/null
src=$(pwd)/src/
files=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | grep -F "$src" | sort -u)
if [ $# -gt 0 ]; then
  wanted=$(for file in "$@"; do realpath -- "$file"; done)
  files=$(grep -Fx -f <(printf '%s\n' "$wanted") <<<"$files" || true)
fi
[ -n "$files" ] || { echo "check-tidy: no source file of src/ to check ($build/compile_commands.json)" >&2; exit 1; }

tidy_one() {  # prints a file's findings at once, so that parallel runs do not interleave
  local output
  if ! output=$("$clang_tidy" -p "$build" --quiet "$1" 2>&1); then
    printf '%s\n' "$output"
    return 1
  fi
}
export -f tidy_one
export clang_tidy build
status=0
xargs -d '\n' -n 1 -P "$jobs" bash -c 'tidy_one "$1"' _ <<<"$files" || status=1
count=$(wc -l <<<"$files")
if [ "$status" -ne 0 ]; then
  echo "check-tidy: findings above (clang-tidy over $count files of src/)" >&2
  exit 1
fi
echo "check-tidy: $count files of src/ pass in $(( $(date +%s) - start )) s"
