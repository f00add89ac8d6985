#!/usr/bin/env bash
# A maker's production build, tried end to end against the loopback stand-in: a fresh settings file
# from make-settings.sh for the stand-in's hosts and ports, the client relinked with it in the
# build tree, installed into a temporary prefix, and the installed program run from another
# directory under Xvfb until the game page has loaded. Only the programs are relinked: the settings
# record is linked per program, so nothing else is rebuilt. The build tree is configured for the
# demo profile again afterwards, but not rebuilt: build/src/vorn-tarnu keeps the production settings
# until the next build relinks it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
build=${VORN_BUILD_DIR:-build}
build=$(cd "$build" && pwd)
scratch=$(mktemp -d)
source scripts/stand-in.sh
restore_demo() {
  stand_in_stop
  cmake -S "$repo" -B "$build" -UVORN_PRODUCTION_SETTINGS >/dev/null || true
  rm -rf "$scratch"
}
trap restore_demo EXIT

# The stand-in on two free ports, with the build tree's test certificate.
cmake --build "$build" --target vorn-maker >/dev/null
stand_in_start "$build"/tests/maker/vorn-maker --ports 0 0 2>"$scratch/maker.log"
stand_in_wait grep -q "https on port" "$scratch/maker.log" || { cat "$scratch/maker.log" >&2; exit 1; }
read -r http_port https_port < <(sed -n 's/.*http on port \([0-9]*\), https on port \([0-9]*\).*/\1 \2/p' "$scratch/maker.log")
[ -n "$https_port" ] || { echo "check-install: the stand-in named no ports" >&2; exit 1; }

bash scripts/make-settings.sh --http-port "$http_port" --https-port "$https_port" \
  --ca "$build/testca/test-ca.pem" vorn.localhost "$scratch/production.cmake" >/dev/null
cmake -S "$repo" -B "$build" -DVORN_PRODUCTION_SETTINGS="$scratch/production.cmake" | grep "Settings profile"
cmake --build "$build" --target vorn-tarnu -j "$(nproc)" | grep -E "Linking|Building" || true
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
echo "check-install: installed:"
(cd "$scratch/prefix" && find . -type f -not -path "./share/vorn-tarnu/*" | sort && echo "./share/vorn-tarnu/: $(ls share/vorn-tarnu | wc -l) files")

# No build-tree path in what the program runs on (its debug information aside).
strip --strip-debug -o "$scratch/vorn-tarnu.stripped" "$scratch/prefix/bin/vorn-tarnu"
if grep -q -F "$build" "$scratch/vorn-tarnu.stripped"; then
  echo "check-install: the installed program names the build tree" >&2
  exit 1
fi

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
start=$(date +%s)
env -u DBUS_SESSION_BUS_ADDRESS xvfb-run -a "$scratch/prefix/bin/vorn-tarnu" --storage "$scratch/storage" \
  --exit-after-load 2>&1 | tee "$scratch/client.log"
grep -q "http GET /server/tarnu-1.html" "$scratch/maker.log" || { echo "check-install: no page request" >&2; exit 1; }
echo "check-install: the installed client loaded the game page in $(( $(date +%s) - start )) s"
