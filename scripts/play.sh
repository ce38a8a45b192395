#!/usr/bin/env bash
# Sets up the machine, builds Blocktown and starts it: in a window when there is a
# display, else the autoplay headless (a bot plays all ten missions and says what
# happens). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target blocktown
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec build/release/app/blocktown "$@"
fi
echo "No display found: the bot plays the game headless instead of the window (--autoplay)."
exec build/release/app/blocktown --headless --autoplay --data-dir "$(mktemp -d)" "$@"
