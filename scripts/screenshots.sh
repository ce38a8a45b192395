#!/usr/bin/env bash
# Regenerates the pictures in docs/screenshots/: plays each script of
# docs/screenshots/scripts/ in the window at 1280x720 (under xvfb-run, so no
# display is needed), from a fresh saved game each. The scripts write their PNGs
# with their `screenshot` lines and check with `expect` that the game is in the
# state they show. Usage: scripts/screenshots.sh [NAME...] (default: every script;
# NAME is a script's name without .scn). GAME=path/to/blocktown skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."

# One X server for all of them, when there is no display of our own.
if [[ -z "${DISPLAY:-}" && -z "${BT_SCREENSHOTS_XVFB:-}" ]]; then
  command -v xvfb-run >/dev/null || { echo "screenshots: no display and no xvfb-run" >&2; exit 1; }
  export BT_SCREENSHOTS_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

# The software renderer takes every core it finds; other builds share the machine.
export LP_NUM_THREADS=${LP_NUM_THREADS:-4}

game=${GAME:-}
if [[ -z "$game" ]]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j 8 --target blocktown >/dev/null
  game=build/release/app/blocktown
fi

scripts=()
if [[ $# -eq 0 ]]; then
  scripts=(docs/screenshots/scripts/*.scn)
else
  for name in "$@"; do scripts+=("docs/screenshots/scripts/$name.scn"); done
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failed=()
for script in "${scripts[@]}"; do
  name=$(basename "$script" .scn)
  rm -rf "${data:?}/$name"
  if "$game" --window --script "$script" --screen 1280x720 --data-dir "$data/$name" \
      > "$data/$name.log" 2>&1; then
    grep '^screenshot written to ' "$data/$name.log" | sed 's/^screenshot written to /wrote /'
  else
    echo "FAILED $script:" >&2
    grep -v '^ok ' "$data/$name.log" >&2 || true
    failed+=("$name")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "screenshots: ${#failed[@]} script(s) failed: ${failed[*]}" >&2
  exit 1
fi
