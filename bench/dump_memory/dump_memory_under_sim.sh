#!/usr/bin/env bash
# dump-memory through the real libusb-0.1 against pmx-meter-sim: microseconds per
# control transfer, as the median over runs of (dump-memory - status) / 1023.
# Both commands start the same way (search, one open per operation); dump-memory
# makes 1,024 transfers, status one. Usage: dump_memory_under_sim.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-11}
sim="$build/sim/pmx-meter-sim"
cli="$build/pmxflow-cli"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
elapsed() { # microseconds of one run of the command
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
per=()
for _ in $(seq "$runs"); do
  d=$(elapsed "$sim" -- "$cli" dump-memory "$tmp/dump.bin")
  s=$(elapsed "$sim" -- "$cli" status)
  per+=($(((d - s) / 1023)))
done
median=$(printf '%s\n' "${per[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "dump-memory under pmx-meter-sim: median ${median} us per transfer over $runs runs (${per[*]})"
