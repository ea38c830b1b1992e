#!/usr/bin/env bash
# pmxflow-cli stats against pmxflow-cli list as whole processes, on a
# one-record workspace of 1,000,000 samples at one second (eleven and a half
# days: nights, days, pressure events), stats with every option. Prints the
# median wall time of each over RUNS runs and their ratio (goal: stats within
# 1.3x of list).
#   bench/analysis/stats_vs_list.sh [BUILD_DIR] [RUNS] [SAMPLES]
set -euo pipefail
build=${1:-build/release}
runs=${2:-7}
samples=${3:-1000000}
cli="$build/pmxflow-cli"
[ -x "$cli" ] || { echo "no $cli: build pmxflow-cli first" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

awk -v n="$samples" 'BEGIN {
  printf "480000\n1\nMjerenje\n5/03/2026 0:00:00\nPodrum\n1234\n80 114 0 \n10 20\n0.000000\n1000\n98\n1 0\n0\n%d\n", n
  v = 0
  for (i = 1; i <= n; i++) {
    h = (i / 3600) % 24
    f = 20 + 15 * sin((h - 9) / 24 * 6.2831853) + (i % 13) * 0.37; p = 3.2 + 0.8 * cos(i / 900.0) - (i % 5000 < 30 ? 1.5 : 0)
    v += f / 60
    printf "%f %f %f %f\n", i, f, p, v
  }
}' >"$tmp/in.vqd"

seconds() { # wall seconds of one run, to the microsecond
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))" | awk '{ printf "%.4f", $1 / 1e6 }'
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

stats=() lists=()
for _ in $(seq "$runs"); do
  lists+=("$(seconds "$cli" list "$tmp/in.vqd")")
  stats+=("$(seconds "$cli" stats "$tmp/in.vqd" 1 --format json --low-pressure 2 --pressure-step 1 \
    --night-use 0.5 --properties 150 --connections 120 --mains-km 3.5 --n1 1.15 --azp-offset 4 \
    --pressure-change 1 --within 60)")
done
s=$(median "${stats[@]}")
l=$(median "${lists[@]}")
echo "workspace: $samples samples, $(stat -c %s "$tmp/in.vqd") bytes; medians of $runs runs"
echo "pmxflow-cli list: ${l} s"
echo "pmxflow-cli stats: ${s} s"
echo "ratio: $(awk -v a="$s" -v b="$l" 'BEGIN { printf "%.2f", a / b }') (goal: at most 1.3)"
