#!/usr/bin/env bash
# Whole-process times of pmxflow-cli render for a 1,000,000-sample record, to
# PNG, BMP, SVG and PDF, on a display (xvfb-run around the runs) and without
# one (render starts its private Xvfb), next to gnuplot's pngcairo drawing the
# same samples (flow, and pressure on a second axis) at the same size.
# Medians over RUNS runs. Needs gnuplot (gnuplot-nox) and hyperfine.
#   bench/render/render_vs_gnuplot.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-9}
cli=$(realpath "$build/pmxflow-cli")
gen=$(realpath "$build/bench/render/pmx-bench-record")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$gen" "$tmp/ws.vqd" "$tmp/data.txt" 1000000

cat >"$tmp/plot.gp" <<GP
set terminal pngcairo size 800,500
set output '$tmp/gnuplot.png'
set y2tics
set ytics nomirror
plot '$tmp/data.txt' using 1:2 with lines title 'Protok', '' using 1:3 axes x1y2 with lines title 'Tlak'
GP

json=$tmp/results.json
# A display already running, so that the "display" runs time render alone.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
d=":$(head -n1 "$tmp/display")"
hyperfine --style basic -w 1 -r "$runs" --export-json "$json" \
  -n gnuplot-pngcairo "gnuplot '$tmp/plot.gp'" \
  -n render-png "DISPLAY=$d '$cli' render '$tmp/ws.vqd' 1 '$tmp/o.png' --pressure" \
  -n render-bmp "DISPLAY=$d '$cli' render '$tmp/ws.vqd' 1 '$tmp/o.bmp' --pressure" \
  -n render-svg "DISPLAY=$d '$cli' render '$tmp/ws.vqd' 1 '$tmp/o.svg' --pressure" \
  -n render-pdf "DISPLAY=$d '$cli' render '$tmp/ws.vqd' 1 '$tmp/o.pdf' --pressure" \
  -n render-png-no-display "env -u DISPLAY '$cli' render '$tmp/ws.vqd' 1 '$tmp/n.png' --pressure" \
  -n render-svg-no-display "env -u DISPLAY '$cli' render '$tmp/ws.vqd' 1 '$tmp/n.svg' --pressure" \
  -n render-pdf-no-display "env -u DISPLAY '$cli' render '$tmp/ws.vqd' 1 '$tmp/n.pdf' --pressure" \
  >/dev/null
python3 - "$json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
med = {r["command"]: r["median"] for r in results}
g = med["gnuplot-pngcairo"]
print(f"{'command':28} {'median s':>9} {'gnuplot / this':>15}")
for name, m in med.items():
    print(f"{name:28} {m:9.3f} {g / m:14.1f}x")
PY
