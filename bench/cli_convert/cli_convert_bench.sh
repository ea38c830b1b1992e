#!/usr/bin/env bash
# pmxflow-cli as a whole process against a plain fscanf/fprintf converter
# (reference_convert.c, built here with the same compiler at -O2), on a
# one-record workspace of 1,000,000 samples: convert (read and write) and
# list (read only). Prints the median wall time of each over RUNS runs, the
# ratio, whether both conversions are byte-identical, and how many shared
# libraries the command line loads. pmxflow-cli flushes its output to the
# disk before replacing the file; the reference does not. Best run on a quiet
# machine: convert uses two threads.
#   bench/cli_convert/cli_convert_bench.sh [BUILD_DIR] [RUNS] [SAMPLES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
runs=${2:-7}
samples=${3:-1000000}
cli="$build/pmxflow-cli"
[ -x "$cli" ] || { echo "no $cli: build pmxflow-cli first" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cc -O2 -o "$tmp/reference" "$here/reference_convert.c"

# A version 4 workspace: one record of a realistic flow and pressure profile.
awk -v n="$samples" 'BEGIN {
  printf "480000\n1\nMjerenje\n5/03/2010 14:31:00\nPodrum\n1234\n80 114 0 \n10 20\n0.000000\n500\n98\n1 0\n0\n%d\n", n
  v = 0
  for (i = 1; i <= n; i++) {
    t = i * 0.5; f = 20 + 15 * sin(i / 700.0) + (i % 13) * 0.37; p = 3.2 + 0.8 * cos(i / 900.0)
    v += f * 0.5 / 60
    printf "%f %f %f %f\n", t, f, p, v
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

ours=() theirs=() lists=()
for _ in $(seq "$runs"); do
  ours+=("$(seconds "$cli" convert "$tmp/in.vqd" "$tmp/ours.vqd")")
  theirs+=("$(seconds "$tmp/reference" "$tmp/in.vqd" "$tmp/theirs.vqd")")
  lists+=("$(seconds "$cli" list "$tmp/in.vqd")")
done
o=$(median "${ours[@]}")
t=$(median "${theirs[@]}")
l=$(median "${lists[@]}")
identical=no
cmp -s "$tmp/ours.vqd" "$tmp/theirs.vqd" && identical=yes
libs=$(LD_TRACE_LOADED_OBJECTS=1 "$cli" list "$tmp/in.vqd" | grep -c '=>' || true)
gui=no
LD_TRACE_LOADED_OBJECTS=1 "$cli" list "$tmp/in.vqd" | grep -q -e wx_gtk -e libgtk && gui=yes
echo "workspace: $samples samples, $(stat -c %s "$tmp/in.vqd") bytes; medians of $runs runs"
echo "pmxflow-cli convert: ${o} s"
echo "fscanf/fprintf convert: ${t} s"
echo "speed-up: $(awk -v a="$t" -v b="$o" 'BEGIN { printf "%.1f", a / b }')x (goal: at least 8x)"
echo "pmxflow-cli list: ${l} s"
echo "byte-identical output: $identical"
echo "shared libraries loaded by pmxflow-cli: $libs (GUI toolkit among them: $gui)"
