#!/usr/bin/env bash
# The desktop client's whole-process figures against a bare WebKitGTK window, as ratios measured in
# one run: cold start, memory after the page has loaded, and the bridge's round trip. Builds what it
# needs, then runs the harness under Xvfb (or the present display). Extra arguments go to the
# harness (e.g. --runs 9). No demo (vorn-maker) may be running: the harness serves the demo ports.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${VORN_BUILD_TYPE:-RelWithDebInfo} ${VORN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" --target vorn-tarnu bare-webkit-window desktop_bench
run=("$build"/bench/desktop_bench --client "$build"/src/vorn-tarnu --bare "$build"/bench/bare-webkit-window "$@")
if [ -n "${DISPLAY:-}" ]; then
  "${run[@]}"
else
  xvfb-run -a "${run[@]}"
fi
