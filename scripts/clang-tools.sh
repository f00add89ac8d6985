# shellcheck shell=bash
# Sourced by the format and lint scripts: the C++ files they cover and the clang tools they run.
# The configuration (.clang-format, .clang-tidy) is written for the version 14 tools of Debian 12;
# another version formats some constructs differently, so the versioned programs come first.
# CLANG_FORMAT and CLANG_TIDY name other programs.

# The project's own C++ files, tracked or new (ignored files such as build trees excluded).
vorn_cpp_files() {
  git ls-files --cached --others --exclude-standard -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' | sort -u | while read -r file; do [ -f "$file" ] && echo "$file"; done
}

vorn_clang_tool() {  # tool name, e.g. clang-format
  local name=$1
  if command -v "$name-14" >/dev/null; then
    echo "$name-14"
  elif command -v "$name" >/dev/null; then
    echo "$name: version 14 not found, using $("$name" --version | head -n 1)" >&2
    echo "$name"
  else
    echo "$name not found: bash scripts/setup.sh installs it" >&2
    return 1
  fi
}
