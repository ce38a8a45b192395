#!/usr/bin/env bash
# Regenerates the pictures in docs/screenshots/: plays each script of
# docs/screenshots/scripts/ in the window at 1280x720 (under xvfb-run, so no
# display is needed), from a fresh saved game each. The scripts write their PNGs
# with their `screenshot` lines and check with `expect` that the game is in the
# state they show. Usage: scripts/screenshots.sh [NAME...] (default: every script;
# NAME is a script's name without .scn). GAME=path/to/blocktown skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/window-game.sh "$@"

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
