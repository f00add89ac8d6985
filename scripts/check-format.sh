#!/usr/bin/env bash
# Fails, listing them, when some of the project's C++ files are not laid out as .clang-format says;
# scripts/format.sh lays them out. Changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-tools.sh
clang_format=${CLANG_FORMAT:-$(vorn_clang_tool clang-format)}
files=$(vorn_cpp_files)
status=0
# One clang-format at a time: the reports of parallel ones would interleave.
report=$(xargs -d '\n' "$clang_format" --dry-run -Werror --style=file <<<"$files" 2>&1) || status=$?
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)
if [ -n "$unformatted" ]; then
  echo "check-format: $(wc -l <<<"$unformatted") files are not formatted (bash scripts/format.sh formats them):" >&2
  sed 's/^/  /' <<<"$unformatted" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$report" >&2
  echo "check-format: $clang_format failed" >&2
  exit 1
fi
echo "check-format: $(wc -l <<<"$files") files formatted"
