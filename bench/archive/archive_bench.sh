#!/usr/bin/env bash
# The site archive as whole processes:
#   1. pmxflow-cli archive add of a week at one second (604,800 samples) into a
#      new archive (goal: under 0.5 s), beside pmxflow-cli list of the same
#      file (reading the workspace alone) for the ratio;
#   2. pmxflow-cli archive trend of a site with five years of weekly
#      downloads (260 records of a week at one minute; goal: under 0.1 s),
#      beside archive sites of that archive.
# Prints the median wall time of each over RUNS runs.
#   bench/archive/archive_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-7}
cli="$build/pmxflow-cli"
[ -x "$cli" ] || { echo "no $cli: build pmxflow-cli first" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# RECORDS records of SAMPLES samples every INTERVAL_MS, a week apart.
workspace() {
  python3 - "$@" <<'PY'
import datetime, math, sys
out, records, samples, interval_ms = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
start = datetime.datetime(2021, 1, 4)
with open(out, "w") as f:
    f.write("480000\n%d\n" % records)
    for r in range(records):
        day = start + datetime.timedelta(days=7 * r)
        f.write("Zona %d\n%d/%02d/%d 0:00:00\nPodrum\n1234\n80 114 0 \n10 20\n0.000000\n%d\n98\n1 0\n0\n%d\n"
                % (r + 1, day.day, day.month, day.year, interval_ms, samples))
        v = 0.0
        lines = []
        for i in range(1, samples + 1):
            t = i * interval_ms / 1000.0
            h = (t / 3600.0) % 24
            q = 20 + 15 * math.sin((h - 9) / 24 * 6.2831853) + (i % 13) * 0.37 + (r % 9) * 0.2
            v += q * interval_ms / 60000.0
            lines.append("%f %f %f %f\n" % (t, q, 3.2, v))
        f.write("".join(lines))
PY
}

seconds() { # wall seconds of one run
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "$(((end - start) / 1000))" | awk '{ printf "%.4f", $1 / 1e6 }'
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

workspace "$tmp/week.vqd" 1 604800 1000
"$cli" archive site Zona --note bench --archive "$tmp/base.sqlite" >/dev/null
adds=() news=() lists=()
for i in $(seq "$runs"); do
  lists+=("$(seconds "$cli" list "$tmp/week.vqd")")
  news+=("$(seconds "$cli" archive add "$tmp/week.vqd" --site Zona --archive "$tmp/new$i.sqlite")")
  cp "$tmp/base.sqlite" "$tmp/add$i.sqlite"
  adds+=("$(seconds "$cli" archive add "$tmp/week.vqd" --site Zona --archive "$tmp/add$i.sqlite")")
done
echo "a week at 1 s (604,800 samples); medians of $runs runs"
echo "  pmxflow-cli list:                          $(median "${lists[@]}") s"
echo "  pmxflow-cli archive add:                   $(median "${adds[@]}") s (goal: under 0.5 s)"
echo "  pmxflow-cli archive add, making the file:  $(median "${news[@]}") s"

workspace "$tmp/years.vqd" 260 10080 60000
"$cli" archive add "$tmp/years.vqd" --site Zona --archive "$tmp/years.sqlite" >/dev/null
trends=() sites=()
for _ in $(seq "$runs"); do
  trends+=("$(seconds "$cli" archive trend Zona --format json --archive "$tmp/years.sqlite")")
  sites+=("$(seconds "$cli" archive sites --archive "$tmp/years.sqlite")")
done
echo "260 weekly records of a week at 1 min ($(stat -c %s "$tmp/years.sqlite") bytes); medians of $runs runs"
echo "  pmxflow-cli archive trend: $(median "${trends[@]}") s (goal: under 0.1 s)"
echo "  pmxflow-cli archive sites: $(median "${sites[@]}") s"
echo "  pmxflow-cli --version:     $(seconds "$cli" --version) s (the process alone)"
