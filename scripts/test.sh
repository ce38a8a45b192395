#!/usr/bin/env bash
# Sets up the machine, builds Blocktown twice (Release, and Debug with the address
# and undefined-behaviour sanitizers) and runs every test in both builds; between
# them the fuzz targets run briefly (their own clang build, build/fuzz). The
# browser build (scripts/web.sh, its libraries cached in build/web-deps) comes
# first, so the Release run's browser tests play it in chromium. Before any of it, the
# C++ is checked against .clang-format (scripts/format.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format.sh

jobs=$(nproc)
bash scripts/web.sh --build-only
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 300

# The fuzz targets, briefly (20 s each from the game's own seeds, a fixed seed):
# a crash or a sanitizer report stops CI. Long runs: scripts/fuzz.sh NAME SECONDS.
mkdir -p build/fuzz
for target in scene scenario options config; do
  log=build/fuzz/ci-$target.log
  rm -rf "build/fuzz/ci-corpus/$target"
  if ! BT_FUZZ_CORPUS="build/fuzz/ci-corpus/$target" bash scripts/fuzz.sh "$target" 20 -seed=1 \
    >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "fuzz $target: found a problem (input in build/fuzz/findings/$target/)"
    exit 1
  fi
  grep -E '^Done [0-9]+ runs' "$log" | sed "s/^/fuzz $target: /"
done

# The window tests draw through Mesa's software renderer, whose own leaks and
# slowness under the sanitizers say nothing about our code: they run in Release only.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBT_SANITIZE=ON -DBT_BENCH=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600 -LE window
