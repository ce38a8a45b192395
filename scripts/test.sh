#!/usr/bin/env bash
# Sets up the machine, builds Blocktown twice (Release, and Debug with the address
# and undefined-behaviour sanitizers) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 300

# The window tests draw through Mesa's software renderer, whose own leaks and
# slowness under the sanitizers say nothing about our code: they run in Release only.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBT_SANITIZE=ON -DBT_BENCH=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 600 -LE window
