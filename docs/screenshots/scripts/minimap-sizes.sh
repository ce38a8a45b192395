#!/usr/bin/env bash
# The map in the window at the smallest and the largest window size the HUD is
# laid out for: plays minimap-on-foot, minimap-driving and minimap-flying at
# 1024x768 and 2560x1440 and writes docs/screenshots/minimap-<state>-<size>.png.
# GAME=path/to/blocktown skips the build.
set -euo pipefail
cd "$(dirname "$0")/../../.."
# A screen big enough for the largest window (window-game.sh would start 1280x720).
if [[ -z "${DISPLAY:-}" && -z "${BT_SCREENSHOTS_XVFB:-}" ]]; then
  export BT_SCREENSHOTS_XVFB=1
  exec xvfb-run -a -s "-screen 0 2560x1440x24" "$0" "$@"
fi
source scripts/window-game.sh

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for state in on-foot driving flying; do
  for size in 1024x768 2560x1440; do
    run="$data/$state-$size"
    if ! "$game" --window --script "docs/screenshots/scripts/minimap-$state.scn" --screen "$size" \
        --data-dir "$run" > "$run.log" 2>&1; then
      echo "FAILED minimap-$state at $size:" >&2
      grep -v '^ok ' "$run.log" >&2 || true
      exit 1
    fi
    mv "docs/screenshots/minimap-$state.png" "docs/screenshots/minimap-$state-$size.png"
    echo "wrote docs/screenshots/minimap-$state-$size.png"
  done
done
