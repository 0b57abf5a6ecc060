#!/usr/bin/env bash
# Draws docs/growth.png: time per call against n on log-log axes, one line per sort, random input.
# Needs the release build (cmake --preset release && cmake --build --preset release), gnuplot and
# python3: on Debian, apt-get install gnuplot-nox python3.
# Usage: bench/plot.sh [path/to/tris-bench] [extra tris-bench flags...]
#        bench/plot.sh --from results.json   (draws what tris-bench measured and wrote as JSON)
set -euo pipefail
# The tools first, so that a missing one is named before half a minute of benchmarking.
for tool in gnuplot:gnuplot-nox python3:python3; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "plot.sh: ${tool%%:*} is missing; on Debian: apt-get install ${tool#*:}" >&2
    exit 1
  fi
done
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ${1:-} == --from ]]; then
  cp "$2" "$work/results.json"
else
  bench=${1:-$root/build/release/tris-bench}
  shift $(($# > 0 ? 1 : 0))
  "$bench" --skip_ratios --benchmark_filter='/random/' --benchmark_out="$work/results.json" \
    --benchmark_out_format=json "$@" >/dev/null
fi

# One data file per sort: n and the time per call in nanoseconds.
python3 - "$work" <<'PY'
import json, pathlib, sys
work = pathlib.Path(sys.argv[1])
scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
series = {}
for run in json.loads((work / "results.json").read_text())["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    sort, _shape, n = run["name"].split("/")
    series.setdefault(sort, []).append((int(n), run["real_time"] * scale[run["time_unit"]]))
for index, (sort, points) in enumerate(sorted(series.items())):
    lines = [f"{n} {t}" for n, t in sorted(points)]
    (work / f"{index}.dat").write_text(f"# {sort}\n" + "\n".join(lines) + "\n")
    (work / f"{index}.name").write_text(sort)
PY

plots=()
for data in "$work"/*.dat; do
  name=$(cat "${data%.dat}.name")
  plots+=("'$data' using 1:2 with linespoints linewidth 2 title '$name' noenhanced")
done
mkdir -p "$root/docs"
gnuplot <<GP
set terminal pngcairo size 900,600 font ",11"
set output '$root/docs/growth.png'
set title 'Sorting random signed 64-bit integers'
set xlabel 'n (elements)'
set ylabel 'time per call (ns)'
set logscale x 2
set logscale y 10
set format x '2^{%L}'
set format y '10^{%L}'
set xtics 4
set grid
set key top left
plot $(IFS=,; echo "${plots[*]}")
GP
echo "wrote $root/docs/growth.png"
