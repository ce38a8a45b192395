#!/usr/bin/env bash
# Builds the Release tree and runs every benchmark program; each prints its
# ratios against a baseline measured in the same run at the end (the figures in
# docs/PERFORMANCE.md come from here). Extra arguments go to every program, e.g.
# --benchmark_filter=City.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target bt_bench_city bt_bench_physics bt_bench_core \
  bt_bench_scenefile bt_bench_startup bt_bench_render
for program in city physics core scenefile; do
  echo "=== bt_bench_${program}"
  build/release/bench/bt_bench_${program} --benchmark_color=false "$@"
done
# Start-up and drawing also run in the window: under xvfb-run (the software
# renderer, four of its threads as for the screenshots) when there is no display.
window=()
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  window=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
for program in startup render; do
  echo "=== bt_bench_${program}"
  LP_NUM_THREADS=${LP_NUM_THREADS:-4} "${window[@]}" build/release/bench/bt_bench_${program} \
    --benchmark_color=false "$@"
done
