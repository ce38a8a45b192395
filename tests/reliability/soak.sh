#!/bin/sh
# The soak test: the monkey plays SECONDS of game time headless from the start screen
# (app/monkey/Monkey.h). It passes when the game ends well, so no crash and no
# sanitizer report (either ends it with another status), the monkey's checks held
# (poses, objects, heap), and the log said no error. Usage: soak.sh GAME SECONDS SEED
game=$1
seconds=$2
seed=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
start=$(date +%s)
"$game" --headless --monkey "$seconds" --seed "$seed" --data-dir "$dir/data" \
  > "$dir/out" 2> "$dir/err"
status=$?
cat "$dir/out"
errors=$(grep -c '^error: ' "$dir/err")
warnings=$(grep -c '^warning: ' "$dir/err")
echo "soak: exit status $status, $(($(date +%s) - start)) s wall; the log said $warnings warnings and $errors errors"
if [ -s "$dir/err" ]; then
  head -n 60 "$dir/err" | sed 's/^/stderr: /'
fi
[ "$status" -eq 0 ] && [ "$errors" -eq 0 ]
