#!/usr/bin/env bash
# scripts/check-layers.sh on a tiny tree of the real layers: the clean tree passes, and each back edge
# fails, naming the file, the line and the include.
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail
check=$1/scripts/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Writes the file under the tree with one #include line per further argument.
put() {
  local tree=$1 file=$2 include
  shift 2
  mkdir -p "$tree/$(dirname "$file")"
  : >"$tree/$file"
  for include in "$@"; do echo "#include \"$include\"" >>"$tree/$file"; done
}

clean_tree() {
  local tree=$1
  put "$tree" platform/base/geometry.h
  put "$tree" platform/views/view.h "platform/base/geometry.h"
  put "$tree" platform/gtk/render/window.h "platform/views/view.h"
  put "$tree" platform/gtk/render/window.cpp "platform/gtk/render/window.h" "window.h"  # beside the file
  put "$tree" platform/gtk/session/desktop.h "../render/window.h"
  put "$tree" platform/headless/loop.h "platform/views/view.h"
  put "$tree" core/utils.h "platform/views/view.h"
  put "$tree" api/reply.h "core/utils.h"
  put "$tree" pay/purchase.h "api/reply.h" "core/utils.h"
  put "$tree" shell/tarnu_vc.h "pay/purchase.h" "core/utils.h"
  put "$tree" account/login.cpp "shell/tarnu_vc.h" "api/reply.h" "pay/purchase.h"
  put "$tree" account/panel.h
  put "$tree" shell/bridge.cpp "shell/tarnu_vc.h"
  put "$tree" app/delegate.h "shell/tarnu_vc.h" "core/utils.h"
  put "$tree" app/main.cpp "app/delegate.h" "platform/gtk/session/desktop.h"
  put "$tree" app/main_headless.cpp "platform/headless/loop.h"
}

clean_tree "$scratch/clean"
if ! bash "$check" "$scratch/clean" >"$scratch/clean.log" 2>&1; then
  cat "$scratch/clean.log" >&2
  fail "the clean tree did not pass"
fi

# One back edge per case: the including file, the include, and what the report must say of it.
while IFS='|' read -r file include reason; do
  tree=$scratch/case
  rm -rf "$tree"
  clean_tree "$tree"
  echo "#include \"$include\"" >>"$tree/$file"
  line=$(wc -l <"$tree/$file")
  if bash "$check" "$tree" >"$scratch/case.log" 2>&1; then
    fail "$file including $include passed"
  elif ! grep -qF "$tree/$file:$line: #include \"$include\": $reason" "$scratch/case.log"; then
    cat "$scratch/case.log" >&2
    fail "$file including $include: the report does not say \"$reason\""
  fi
done <<'CASES'
core/utils.h|app/delegate.h|app is above core
api/reply.h|pay/purchase.h|pay is above api
pay/purchase.h|account/panel.h|account is above pay
pay/purchase.h|shell/tarnu_vc.h|shell is above pay
shell/bridge.cpp|account/panel.h|account is above shell
platform/views/view.h|core/utils.h|core is above platform/views
platform/base/geometry.h|platform/views/view.h|platform/views is above platform/base
platform/gtk/render/window.h|platform/gtk/session/desktop.h|platform/gtk/session is above platform/gtk/render
core/utils.h|platform/gtk/render/window.h|platform/gtk is a backend: only app/main*.cpp include it
app/delegate.h|platform/headless/loop.h|platform/headless is a backend: only app/main*.cpp include it
platform/gtk/render/window.cpp|core/utils.h|the backend platform/gtk includes only platform/
platform/gtk/session/desktop.h|platform/headless/loop.h|the backend platform/gtk includes another backend
app/delegate.h|missing/file.h|not a file under
CASES

# A nested folder of its own in the table, listed above its parent folder: the longest entry wins.
mkdir -p "$scratch/scripts"
sed 's|^  platform/views$|  platform/views\n  platform/views/widgets|' "$check" >"$scratch/scripts/check-layers.sh"
grep -qx "  platform/views/widgets" "$scratch/scripts/check-layers.sh" || fail "the nested entry was not added to the table"
tree=$scratch/nested
clean_tree "$tree"
put "$tree" platform/views/widgets/button.h "platform/views/view.h"
put "$tree" core/panel.h "platform/views/widgets/button.h"
put "$tree" platform/views/widgets_model.h  # a file whose name only begins like the folder
put "$tree" platform/views/layout.h "platform/views/widgets_model.h"
bash "$scratch/scripts/check-layers.sh" "$tree" >/dev/null 2>&1 || fail "the nested folder's includes did not pass"
echo '#include "platform/views/widgets/button.h"' >>"$tree/platform/views/view.h"
bash "$scratch/scripts/check-layers.sh" "$tree" >"$scratch/nested.log" 2>&1 && fail "the parent folder including a nested folder above it passed"
grep -qF "platform/views/view.h:2: #include \"platform/views/widgets/button.h\": platform/views/widgets is above platform/views" "$scratch/nested.log" ||
  fail "the back edge into the nested folder is not named"

# A folder the table does not know is no layer.
tree=$scratch/unknown
clean_tree "$tree"
put "$tree" tools/x.cpp "core/utils.h"
bash "$check" "$tree" >"$scratch/unknown.log" 2>&1 && fail "a folder outside the table passed"
grep -qF "tools/x.cpp is in no layer of the table" "$scratch/unknown.log" || fail "the folder outside the table is not named"

[ $failures -eq 0 ] || exit 1
echo "check-layers: all checks passed"
