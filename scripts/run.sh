#!/usr/bin/env bash
# The demo: the client in its desktop window against the loopback stand-in of the maker's servers.
# Installs what is missing, builds vorn-maker and vorn-tarnu, starts the stand-in and then the client.
#   With a display: the window stays until it is closed (the login is kept in ~/.config/vorn-tarnu).
#   Without one: the client runs under Xvfb from a fresh storage, waits until the game page has
#   loaded, writes a picture of the window to out/demo.png (or $VORN_SCREENSHOT) and exits.
# The stand-in is stopped when the script ends.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${VORN_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${VORN_BUILD_TYPE:-RelWithDebInfo} ${VORN_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)" --target vorn-maker vorn-tarnu

port=$(sed -n 's/^set(VORN_DEMO_HTTP_PORT \([0-9]*\)).*/\1/p' settings/demo.cmake)
scratch=$(mktemp -d)
source scripts/stand-in.sh
cleanup() {
  stand_in_stop
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
if answers; then
  echo "run: port $port is taken; is another stand-in (vorn-maker) running?" >&2
  exit 1
fi
stand_in_start "$build"/tests/maker/vorn-maker
stand_in_wait answers || { echo "run: the stand-in did not start" >&2; exit 1; }
answers || { echo "run: the stand-in does not answer on port $port" >&2; exit 1; }

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  "$build"/src/vorn-tarnu
else
  screenshot=${VORN_SCREENSHOT:-out/demo.png}
  mkdir -p "$(dirname "$screenshot")"
  xvfb-run -a "$build"/src/vorn-tarnu --storage "$scratch/storage" --screenshot "$screenshot"
  echo "run: the game page loaded; picture of the window in $screenshot"
fi
