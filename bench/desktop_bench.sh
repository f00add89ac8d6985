#!/usr/bin/env bash
# The desktop client's whole-process figures against a bare WebKitGTK window, measured in one run:
# first frame, page request and page loaded (fresh storage and a stored login), idle CPU, memory and
# the bridge's round trip. Builds what it needs, then runs the harness under Xvfb (or the present
# display). Extra arguments go to the harness (e.g. --runs 9).
#
# The harness serves the demo profile's ports. Where a private network namespace can be made (root,
# or unprivileged user namespaces), the run gets one with its own loopback, so a demo (vorn-maker)
# running on the machine neither blocks those ports nor answers the client; otherwise no demo may run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${VORN_BUILD_TYPE:-RelWithDebInfo} ${VORN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" --target vorn-tarnu bare-webkit-window desktop_bench
run=("$build"/bench/desktop_bench --client "$build"/src/vorn-tarnu --bare "$build"/bench/bare-webkit-window "$@")
if [ -n "${DISPLAY:-}" ]; then
  exec "${run[@]}"
fi
private_net=()
if unshare -n true 2>/dev/null; then
  private_net=(unshare -n)
elif unshare -r -n true 2>/dev/null; then
  private_net=(unshare -r -n)
fi
if [ ${#private_net[@]} -gt 0 ]; then
  exec "${private_net[@]}" sh -c 'ip link set lo up && exec xvfb-run -a "$@"' sh "${run[@]}"
fi
exec xvfb-run -a "${run[@]}"
