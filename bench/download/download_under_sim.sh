#!/usr/bin/env bash
# pmxflow-cli download of a full memory through the real libusb-0.1 against
# pmx-meter-sim: the median wall time of the download, and microseconds per
# transfer as the median over runs of (download - status) / 1026 (the download
# makes 1,027 transfers, status one; both start the same way).
#   download_under_sim.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-11}
sim="$build/sim/pmx-meter-sim"
cli="$build/pmxflow-cli"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/sim/pmx-image-gen" --event '2024-05-13 06:45:10,43668' "$tmp/full.bin"
elapsed() { # microseconds of one run of the command
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
per=()
total=()
for _ in $(seq "$runs"); do
  d=$(elapsed "$sim" --image "$tmp/full.bin" -- "$cli" download "$tmp/out.vqd")
  s=$(elapsed "$sim" --image "$tmp/full.bin" -- "$cli" status)
  total+=("$d")
  per+=($(((d - s) / 1026)))
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "download of a full memory under pmx-meter-sim: median $(median "${total[@]}") us per run," \
  "$(median "${per[@]}") us per transfer over $runs runs"
