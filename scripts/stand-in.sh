# Sourced by the scripts that run the client against the loopback stand-in (vorn-maker): starting it
# in the background, waiting until it is ready, and stopping it from the script's exit trap.
#
#   stand_in_start "$build"/tests/maker/vorn-maker [ARGS...] [2>LOG]
#   stand_in_wait READY-COMMAND [ARGS...] || ...the stand-in ended...
#   trap stand_in_stop EXIT     (or from the script's own trap)

stand_in_pid=""

# Starts the command in the background; redirections of the call apply to it.
stand_in_start() {
  "$@" &
  stand_in_pid=$!
}

# Waits until the command succeeds, for 10 s at most; fails at once when the stand-in ended. When
# the time runs out it returns success: the caller's next step finds what is missing.
stand_in_wait() {
  for _ in $(seq 100); do
    "$@" && return 0
    kill -0 "$stand_in_pid" 2>/dev/null || return 1
    sleep 0.1
  done
}

stand_in_stop() {
  if [ -n "$stand_in_pid" ]; then
    kill "$stand_in_pid" 2>/dev/null || true
    wait "$stand_in_pid" 2>/dev/null || true
  fi
}
