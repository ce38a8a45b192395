#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says
# (`scripts/format.sh`), or formats them in place (`scripts/format.sh --fix`).
# Uses Debian's clang-format, which scripts/setup.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$log"; then
  grep -E '^[^ ].*: (error|warning):' "$log" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "format: run scripts/format.sh --fix"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
