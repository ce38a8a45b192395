#!/usr/bin/env bash
# Runs one scenario: its scripts in order, each as a new run of the game on the
# same data directory (so the second script sees what the first saved). The directory starts
# empty and is removed at the end, so a run leaves nothing behind. Usage: run.sh GAME DATA_DIR
# SCRIPT...
set -euo pipefail
game=$1
dir=$2
shift 2
rm -rf "$dir"
mkdir -p "$dir"
trap 'rm -rf "$dir"' EXIT
for script in "$@"; do
  echo "== $(basename "$script")"
  # Options of the script's own, on comment lines "#! OPTION..." ("#! --screen 1024x768").
  read -r -a options <<< "$(sed -n 's/^#![[:space:]]*//p' "$script" | tr '\n' ' ')"
  "$game" --headless --script "$script" --data-dir "$dir" "${options[@]}"
done
