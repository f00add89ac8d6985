#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time (seconds, default 30), as many at once as there are
# cores. Without a build directory it first builds the targets with clang in build-fuzz; with one
# (configured with -DVORN_FUZZ=ON and -fsanitize=fuzzer-no-link, as CI's sanitizer build is) it
# runs the targets built there. Each starts from its seeds (tests/fuzz/seeds/<name>), which are of
# realistic length (a login of a thousand cookies, deeply nested JSON); the longest seed sets the
# longest input, and without length control the mutations use that length from the start.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-}
if [ -z "$build" ]; then
  build=build-fuzz
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_DESKTOP=OFF -DVORN_BENCH=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
  cmake --build "$build" -j "$(nproc)" --target vorn_fuzzers
fi

run_one() {
  local fuzzer=$1 seconds=$2 build=$3
  local name corpus seeds
  name=$(basename "$fuzzer")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=tests/fuzz/seeds/"${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  if "$fuzzer" -max_total_time="$seconds" -len_control=0 -timeout=10 "$corpus" $seeds >"$build/$name.log" 2>&1; then
    echo "fuzz: $name ran ${seconds}s: $(tail -n 1 "$build/$name.log")"
  else
    echo "fuzz: $name FAILED"
    tail -n 40 "$build/$name.log"
    return 1
  fi
}
export -f run_one

fuzzers=$(find "$build/tests/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort)
[ -n "$fuzzers" ] || { echo "fuzz: no fuzzers in $build" >&2; exit 1; }
printf '%s\n' $fuzzers | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
