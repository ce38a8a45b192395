#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz, with the address and
# undefined-behaviour sanitizers) and runs one of them for SECONDS, seeded with the
# game's own files. Inputs that find new paths are kept in build/fuzz/corpus/NAME, so
# a second run goes on from there (BT_FUZZ_CORPUS names another folder); a crash or a
# sanitizer report stops the run and leaves the input in build/fuzz/findings/NAME/ (the
# exit status is then not 0).
#   scripts/fuzz.sh scene|scenario|options|config SECONDS [libFuzzer options...]
#   build/fuzz/fuzz/bt_fuzz_NAME FINDING     # replays one finding
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/fuzz.sh scene|scenario|options|config SECONDS [libFuzzer options...]"
name=${1:?$usage}
seconds=${2:?$usage}
shift 2
case "$name" in
  scene) seeds=(content/scenes/*.json) ;;
  scenario) seeds=(tests/scenarios/*.scn content/demo.scn) ;;
  options) seeds=(fuzz/seeds/options/*) ;;
  config) seeds=(fuzz/seeds/config/*) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }

bash scripts/setup.sh --fuzz
if [[ ! -f build/fuzz/CMakeCache.txt ]]; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBT_FUZZ=ON -DBT_BENCH=OFF -DBT_DESKTOP=OFF >/dev/null
fi
# At most BT_JOBS compiles at once (8): the machine is shared.
cmake --build build/fuzz -j "${BT_JOBS:-8}" --target "bt_fuzz_$name"

corpus=${BT_FUZZ_CORPUS:-build/fuzz/corpus/$name}
findings=build/fuzz/findings/$name
mkdir -p "$corpus" "$findings"
cp -n "${seeds[@]}" "$corpus"/
# The sanitizers stop at the first report, with the stack; libFuzzer keeps the input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "build/fuzz/fuzz/bt_fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$corpus"
