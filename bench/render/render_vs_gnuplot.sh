#!/usr/bin/env bash
# Whole-process times of pmxflow-cli render for a 1,000,000-sample record, to
# PNG, BMP, SVG and PDF, on a running display and without one (PNG and PDF
# are then drawn without any X server; SVG starts its private Xvfb), next to
# gnuplot's pngcairo drawing the same samples (flow, and pressure on a second
# axis) at the same size; and of a 10-sample record to PNG without a display,
# where nearly all is the start-up (with the largest resident size of the
# run). Medians of RUNS runs (gnuplot: GNUPLOT_RUNS, default 1, as it takes
# minutes here; 0 leaves it out). Needs gnuplot-nox and time.
#   bench/render/render_vs_gnuplot.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/release}
runs=${2:-5}
gnuplot_runs=${GNUPLOT_RUNS:-1}
cli=$(realpath "$build/pmxflow-cli")
gen=$(realpath "$build/bench/render/pmx-bench-record")
tmp=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
"$gen" "$tmp/ws.vqd" "$tmp/data.txt" 1000000
"$gen" "$tmp/small.vqd" "$tmp/small.txt" 10 >/dev/null

cat >"$tmp/plot.gp" <<GP
set terminal pngcairo size 800,500
set output '$tmp/gnuplot.png'
set y2tics
set ytics nomirror
plot '$tmp/data.txt' using 1:2 with lines title 'Protok', '' using 1:3 axes x1y2 with lines title 'Tlak'
GP

# A display already running, so that the "display" runs time render alone.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
server=$!
for _ in $(seq 200); do [ -s "$tmp/display" ] && break; sleep 0.05; done
display=":$(head -n1 "$tmp/display")"

ms() { # milliseconds of one run of the command
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

printf '%-26s %10s   %s\n' "what" "median ms" "runs (ms)"
report() { # name runs command...
  local name=$1 n=$2 times=()
  shift 2
  for _ in $(seq "$n"); do times+=("$(ms "$@")"); done
  local m
  m=$(median "${times[@]}")
  printf '%-26s %10s   %s\n' "$name" "$m" "${times[*]}"
  eval "result_${name//-/_}=$m"
}
for ext in png bmp svg pdf; do
  report "render-$ext" "$runs" env DISPLAY="$display" "$cli" render "$tmp/ws.vqd" 1 "$tmp/o.$ext" --pressure
done
for ext in png svg pdf; do
  report "render-$ext-no-display" "$runs" env -u DISPLAY "$cli" render "$tmp/ws.vqd" 1 "$tmp/n.$ext" --pressure
done
report render-10-samples-no-display "$runs" env -u DISPLAY "$cli" render "$tmp/small.vqd" 1 "$tmp/s.png" --pressure
kib=$( { /usr/bin/time -f %M env -u DISPLAY "$cli" render "$tmp/small.vqd" 1 "$tmp/s.png" --pressure; } 2>&1 | tail -n1)
echo "render-10-samples-no-display: largest resident size $((kib / 1024)) MiB"
[ "$gnuplot_runs" -gt 0 ] || exit 0
report gnuplot-pngcairo "$gnuplot_runs" gnuplot "$tmp/plot.gp"
for name in png bmp svg pdf png_no_display svg_no_display pdf_no_display; do
  var="result_render_$name"
  awk -v g="$result_gnuplot_pngcairo" -v r="${!var}" -v n="$name" \
    'BEGIN { printf "gnuplot / render-%s: %.1fx\n", n, g / r }'
done
