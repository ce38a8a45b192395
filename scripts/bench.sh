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
  bt_bench_scenefile
for program in city physics core scenefile; do
  echo "=== bt_bench_${program}"
  build/release/bench/bt_bench_${program} --benchmark_color=false "$@"
done
