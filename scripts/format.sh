#!/usr/bin/env bash
# Formats the project's C++ files in place with clang-format and .clang-format. Arguments, if any,
# name the files to format instead of the whole tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-tools.sh
clang_format=${CLANG_FORMAT:-$(vorn_clang_tool clang-format)}
if [ $# -gt 0 ]; then
  printf '%s\n' "$@"
else
  vorn_cpp_files
fi | xargs -r -d '\n' -n 50 -P "$(nproc)" "$clang_format" -i --style=file
