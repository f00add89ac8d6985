#!/usr/bin/env bash
# The layers of src/ are one-way: a file may include files of its own layer and of the layers below
# it, never one above. Reads every #include "..." under src/ (or the folder given) and names each file
# and include that breaks the order; exits 1 when there is one.
#   check-layers.sh [SRC_DIR]

# The layers, bottom first. An entry is a folder or a file under src/; a path belongs to its longest
# entry, so a nested folder (platform/runtime) or a single file can have a layer of its own.
LAYERS=(
  # The platform's role folders (src/platform/README.md), then its two backends; the desktop backend
  # in four folders of its own.
  platform/base
  platform/runtime
  platform/storage
  platform/net
  platform/store
  platform/views
  platform/web
  platform/social
  platform/launch
  platform/gtk/dialogs
  platform/gtk/web
  platform/gtk/render
  platform/gtk/session
  platform/headless
  core
  api
  pay
  # The root controller (shell/tarnu_vc.h) owns the purchase and is its delegate; the login screens
  # in account/ are methods of that controller, so account stands on shell.
  shell
  account
  app
)
# The platform's backends: each may include anything in platform/ but another backend, and only the
# programs' entry files include them.
BACKENDS=(platform/gtk platform/headless)
BACKEND_USERS=('app/main*.cpp')

set -euo pipefail
src=${1:-$(dirname "$0")/../src}
[ -d "$src" ] || { echo "check-layers: no folder $src" >&2; exit 2; }
shown=${1:-src}

# Sets `layer` to the index of the path's longest entry in LAYERS, -1 when none holds it.
layer_of() {
  local path=$1 i entry longest=-1
  layer=-1
  for i in "${!LAYERS[@]}"; do
    entry=${LAYERS[$i]}
    if [[ $path == "$entry" || $path == "$entry"/* ]] && ((${#entry} > longest)); then
      layer=$i
      longest=${#entry}
    fi
  done
}

# Sets `backend` to the backend holding the path, empty when none does.
backend_of() {
  local entry
  backend=
  for entry in "${BACKENDS[@]}"; do
    if [[ $1 == "$entry"/* ]]; then backend=$entry; fi
  done
}

is_backend_user() {
  local pattern
  for pattern in "${BACKEND_USERS[@]}"; do
    # shellcheck disable=SC2053  # the file name part is a pattern
    if [[ $1 == */* && ${1%/*} == "${pattern%/*}" && ${1##*/} == ${pattern##*/} ]]; then return 0; fi
  done
  return 1
}

# Sets `resolved` to the path under src/ with "." and ".." taken out.
normalize() {
  local part IFS=/
  local -a pieces parts=()
  read -r -a pieces <<<"$1"
  for part in "${pieces[@]}"; do
    case $part in
      "" | .) ;;
      ..) if ((${#parts[@]})); then unset 'parts[-1]'; fi ;;
      *) parts+=("$part") ;;
    esac
  done
  resolved="${parts[*]}"
}

failures=0
checked=0
fail() {
  echo "$shown/$1:$2: #include \"$3\": $4"
  failures=$((failures + 1))
}

while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#./}
  rest=${hit#*:}
  line=${rest%%:*}
  [[ ${rest#*:} =~ \"([^\"]+)\" ]] || continue
  include=${BASH_REMATCH[1]}
  checked=$((checked + 1))

  # As the compiler looks: beside the including file first, then from src/.
  folder=
  [[ $file == */* ]] && folder=${file%/*}/
  if [ -f "$src/$folder$include" ]; then
    normalize "$folder$include"
  elif [ -f "$src/$include" ]; then
    normalize "$include"
  else
    fail "$file" "$line" "$include" "not a file under $shown/"
    continue
  fi
  target=$resolved

  backend_of "$file"
  from_backend=$backend
  backend_of "$target"
  to_backend=$backend
  if [ -n "$from_backend" ]; then
    if [[ $target != platform/* ]]; then
      fail "$file" "$line" "$include" "the backend $from_backend includes only platform/"
      continue
    elif [ -n "$to_backend" ] && [ "$to_backend" != "$from_backend" ]; then
      fail "$file" "$line" "$include" "the backend $from_backend includes another backend"
      continue
    fi
    # Inside a backend, and from it down into platform/, the table's order holds as anywhere.
  elif [ -n "$to_backend" ]; then
    is_backend_user "$file" ||
      fail "$file" "$line" "$include" "$to_backend is a backend: only ${BACKEND_USERS[*]} include it"
    continue
  fi

  layer_of "$file"
  from=$layer
  layer_of "$target"
  to=$layer
  if ((from < 0)); then
    fail "$file" "$line" "$include" "$file is in no layer of the table"
  elif ((to < 0)); then
    fail "$file" "$line" "$include" "$target is in no layer of the table"
  elif ((to > from)); then
    fail "$file" "$line" "$include" "${LAYERS[$to]} is above ${LAYERS[$from]}"
  fi
done < <(cd "$src" && grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . | sort -t: -k1,1 -k2,2n)

if ((failures)); then
  echo "check-layers: $failures of $checked includes break the layers (table at the top of $0)" >&2
  exit 1
fi
echo "check-layers: $checked includes follow the layers"
